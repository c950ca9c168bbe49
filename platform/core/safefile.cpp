#include "safefile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

FileError ErrorOfErrno(int e)
{
    return (e == ENOENT || e == ENOTDIR || e == ELOOP || e == ENAMETOOLONG) ? FileError::Missing
                                                                            : FileError::Unreadable;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// Opens a regular file for reading; -1 with the error in `result` for
// anything else.
int OpenRegular(const std::string& path, FileRead& result, struct stat& st)
{
    // O_NONBLOCK: opening a FIFO without a writer must not wait for one.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.error = ErrorOfErrno(errno);
        return -1;
    }
    const bool known = fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        result.error = known ? FileError::NotRegular : FileError::Unreadable;
        close(fd);
        return -1;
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

}  // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes)
{
    FileRead result;
    struct stat st {};
    const int fd = OpenRegular(path, result, st);
    if (fd < 0) return result;
    if (std::size_t(st.st_size) > maxBytes) {
        result.error = FileError::TooLarge;
    } else {
        // The file may grow while it is read: read one byte past the limit.
        std::string bytes(std::size_t(st.st_size) + 1, '\0');
        std::size_t have = 0;
        bool ok = ReadInto(fd, bytes, have);
        while (ok && have == bytes.size() && bytes.size() <= maxBytes) {
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
            ok = ReadInto(fd, bytes, have);
        }
        if (!ok) result.error = FileError::Unreadable;
        else if (have > maxBytes) result.error = FileError::TooLarge;
        if (result.error == FileError::None) {
            bytes.resize(have);
            result.bytes = std::move(bytes);
        }
    }
    close(fd);
    return result;
}

FileRead ReadRegularFileStart(const std::string& path, std::size_t count)
{
    FileRead result;
    struct stat st {};
    const int fd = OpenRegular(path, result, st);
    if (fd < 0) return result;
    std::string bytes(count, '\0');
    std::size_t have = 0;
    if (ReadInto(fd, bytes, have)) {
        bytes.resize(have);
        result.bytes = std::move(bytes);
    } else {
        result.error = FileError::Unreadable;
    }
    close(fd);
    return result;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes)
{
    std::vector<char> temp(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";
    temp.insert(temp.end(), suffix, suffix + sizeof suffix);  // with the NUL
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // mkostemp makes the file 0600; give it the mode a new file gets.
    const mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temp.data(), path.c_str()) == 0;
    if (!ok) unlink(temp.data());
    return ok;
}

}  // namespace platform
