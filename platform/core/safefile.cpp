#include "safefile.h"

#include "unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <optional>

namespace platform {

namespace {

FileError ErrorOfErrno(int e)
{
    return (e == ENOENT || e == ENOTDIR || e == ELOOP || e == ENAMETOOLONG) ? FileError::Missing
                                                                            : FileError::Unreadable;
}

constexpr int kMaxLinks = 40;  // the kernel's own limit on a path

// The folder part of `path` with its slash; empty for the current folder.
std::string FolderPrefix(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Opens a regular file for reading; nothing, with the error in `result`,
// for anything else.
UniqueFd OpenRegular(const std::string& path, FileRead& result, struct stat& st)
{
    // O_NONBLOCK: opening a FIFO without a writer must not wait for one.
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        result.error = ErrorOfErrno(errno);
        return fd;
    }
    const bool known = fstat(fd.get(), &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        result.error = known ? FileError::NotRegular : FileError::Unreadable;
        return UniqueFd();
    }
    return fd;
}

// Reads into bytes[have...] until the buffer is full or the file ends; false
// on a read error.
bool ReadInto(int fd, std::string& bytes, std::size_t& have)
{
    while (have < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        have += std::size_t(n);
    }
    return true;
}

// The path that `path` names once the links in its last component are
// followed, as an open would follow them; a link to nothing yet gives the
// path of the file it would create. Nothing when the links go round.
std::optional<std::string> FollowLinks(std::string path)
{
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char link[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), link, sizeof link);
        if (n <= 0 || std::size_t(n) == sizeof link) return std::nullopt;
        const std::string_view to(link, std::size_t(n));
        path = to.front() == '/' ? std::string(to) : FolderPrefix(path) + std::string(to);
    }
    return std::nullopt;
}

// Creates a new empty file beside `path` under a short name, so that any
// name that fits the folder has room for it. Open with mode 0666 leaves the
// umask and the folder's default ACL to the kernel, as for a file created
// directly. Nothing, with errno set, when the folder takes no new file.
UniqueFd CreateTemporaryBeside(const std::string& path, std::string& name)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<std::uint64_t> fallback{0};
    const std::string folder = FolderPrefix(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t r = 0;
        if (getrandom(&r, sizeof r, GRND_NONBLOCK) != ssize_t(sizeof r))
            r = (std::uint64_t(getpid()) << 32) ^ (fallback++ * 0x9E3779B97F4A7C15u);
        name = folder + ".vk";
        for (int i = 0; i < 6; ++i, r /= sizeof kLetters - 1) name += kLetters[r % (sizeof kLetters - 1)];
        UniqueFd fd(open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
        if (fd || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return UniqueFd();
}

int ReserveWithTheFileSystem(int fd, off_t length)
{
    int r;
    do r = fallocate(fd, 0, 0, length);
    while (r != 0 && errno == EINTR);
    return r == 0 ? 0 : errno;
}

std::atomic<SpaceReservation> reservation{ReserveWithTheFileSystem};

// Room that is certainly missing; any other refusal of a reservation only
// says that this file system cannot make one.
bool NoRoom(int e)
{
    return e == ENOSPC || e == EDQUOT || e == EFBIG || e == EIO;
}

// The largest old content an in-place write keeps aside to put back; no
// program or settings file comes near it.
constexpr std::size_t kMaxKeptBytes = 16u << 20;

// Writes `bytes` from the start of the file.
bool WriteAll(int fd, std::string_view bytes)
{
    off_t at = 0;
    while (!bytes.empty()) {
        const ssize_t n = pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
        at += n;
    }
    return true;
}

bool SizeIs(int fd, off_t length)
{
    struct stat st {};
    return fstat(fd, &st) == 0 && st.st_size == length;
}

// The old content of the file just opened, when it can be read whole.
std::optional<std::string> KeepAside(int fd, off_t size)
{
    if (size < 0 || std::size_t(size) > kMaxKeptBytes) return std::nullopt;
    std::string bytes(std::size_t(size), '\0');
    std::size_t have = 0;
    if (!ReadInto(fd, bytes, have) || have != bytes.size()) return std::nullopt;
    return bytes;
}

// A plain writer's way, without its risk: the file keeps its inode, owner,
// group and other names, and no byte of it changes until the room for the
// new content is reserved, or the old content is kept aside to be put back
// when the write fails. Where neither can be had, the file is not touched.
WriteError WriteInPlace(const std::string& path, std::string_view bytes)
{
    // O_NONBLOCK: a FIFO put in the file's place must not hold the open.
    constexpr int kFlags = O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    UniqueFd fd(open(path.c_str(), O_RDWR | kFlags));
    if (!fd && errno == EACCES) fd.reset(open(path.c_str(), O_WRONLY | kFlags));
    if (!fd) return WriteError::NotCreated;
    struct stat st {};
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return WriteError::NotCreated;
    const off_t oldSize = st.st_size;
    const off_t newSize = off_t(bytes.size());

    const std::optional<std::string> old = KeepAside(fd.get(), oldSize);
    const int refused = newSize > 0 ? reservation.load()(fd.get(), newSize) : 0;
    if (NoRoom(refused)) {
        // A reservation that got part of the way may have grown the file.
        if (!SizeIs(fd.get(), oldSize)) static_cast<void>(ftruncate(fd.get(), oldSize));
        return WriteError::Failed;
    }
    if (refused != 0 && !old) return WriteError::NotCreated;

    if (WriteAll(fd.get(), bytes) && (SizeIs(fd.get(), newSize) || ftruncate(fd.get(), newSize) == 0) &&
        fsync(fd.get()) == 0)
        return WriteError::None;
    if (old && WriteAll(fd.get(), *old) && ftruncate(fd.get(), oldSize) == 0) static_cast<void>(fsync(fd.get()));
    return WriteError::Failed;
}

}  // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes)
{
    FileRead result;
    struct stat st {};
    const UniqueFd fd = OpenRegular(path, result, st);
    if (!fd) return result;
    if (std::size_t(st.st_size) > maxBytes) {
        result.error = FileError::TooLarge;
    } else {
        // The file may grow while it is read: read one byte past the limit.
        std::string bytes(std::size_t(st.st_size) + 1, '\0');
        std::size_t have = 0;
        bool ok = ReadInto(fd.get(), bytes, have);
        while (ok && have == bytes.size() && bytes.size() <= maxBytes) {
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
            ok = ReadInto(fd.get(), bytes, have);
        }
        if (!ok) result.error = FileError::Unreadable;
        else if (have > maxBytes) result.error = FileError::TooLarge;
        if (result.error == FileError::None) {
            bytes.resize(have);
            result.bytes = std::move(bytes);
        }
    }
    return result;
}

FileRead ReadRegularFileStart(const std::string& path, std::size_t count)
{
    FileRead result;
    struct stat st {};
    const UniqueFd fd = OpenRegular(path, result, st);
    if (!fd) return result;
    std::string bytes(count, '\0');
    std::size_t have = 0;
    if (ReadInto(fd.get(), bytes, have)) {
        bytes.resize(have);
        result.bytes = std::move(bytes);
    } else {
        result.error = FileError::Unreadable;
    }
    return result;
}

WriteError WriteFileReplacing(const std::string& path, std::string_view bytes, Links links)
{
    std::string target = path;
    if (links == Links::WriteThrough) {
        auto followed = FollowLinks(path);
        if (!followed) return WriteError::NotCreated;
        target = std::move(*followed);
    }
    struct stat st {};
    const bool exists = lstat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return WriteError::NotCreated;
    // A folder, a FIFO, a socket or a device in the file's place is never
    // the file: neither written into nor renamed over.
    if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return WriteError::NotCreated;
    const bool regular = exists && S_ISREG(st.st_mode);
    // The rename would pass over the file's own write protection. The
    // effective ids decide, as they do for an open.
    if (exists && !S_ISLNK(st.st_mode) && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return WriteError::NotCreated;

    // A replacement would cut a file's other names off: write it in place.
    if (regular && st.st_nlink > 1) return WriteInPlace(target, bytes);

    std::string temp;
    UniqueFd fd = CreateTemporaryBeside(target, temp);
    if (!fd) {
        if (regular && (errno == EACCES || errno == EPERM)) return WriteInPlace(target, bytes);
        return WriteError::NotCreated;
    }
    // The replacement keeps the file's owner and group; where the writer may
    // not give it them, the file is written in place, as a plain write keeps them.
    struct stat made {};
    if (regular && fstat(fd.get(), &made) == 0 && (made.st_uid != st.st_uid || made.st_gid != st.st_gid) &&
        fchown(fd.get(), st.st_uid, st.st_gid) != 0) {
        fd.reset();
        unlink(temp.c_str());
        return WriteInPlace(target, bytes);
    }
    bool ok = !regular || fchmod(fd.get(), st.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd.get(), bytes) && fsync(fd.get()) == 0;
    ok = fd.Close() == 0 && ok;
    if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok ? WriteError::None : WriteError::Failed;
}

SpaceReservation SetSpaceReservation(SpaceReservation reserve)
{
    return reservation.exchange(reserve ? reserve : ReserveWithTheFileSystem);
}

}  // namespace platform
