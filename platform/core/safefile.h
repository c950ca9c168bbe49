// Reading and writing the files users bring and keep: a reader takes only a
// regular file no larger than the largest real file of its kind, and a
// writer that fails leaves the old file as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

enum class FileError {
    None,
    Missing,     // no such file, or the path cannot be reached
    NotRegular,  // a folder, a FIFO, a device, a socket
    TooLarge,    // larger than the reader's limit; nothing was read
    Unreadable,  // no permission, or an input/output error
};

struct FileRead {
    FileError error = FileError::None;
    std::string bytes;  // the whole file when error is None, else empty
};

// The bytes of the regular file at `path` (a Linux path, UTF-8), at most
// `maxBytes` of them. Never blocks on a FIFO or a device and never reads more
// than `maxBytes` + 1 bytes, whatever the file is.
FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes);

// The first `count` bytes of the regular file at `path`, or all of it when it
// is shorter; never reads further, however large the file is.
FileRead ReadRegularFileStart(const std::string& path, std::size_t count);

enum class WriteError {
    None,
    NotCreated,  // nothing was written: the file may not be written, a folder,
                 // FIFO, socket or device has its name, or its folder cannot
                 // be reached
    Failed,      // the bytes could not be written whole (a full disk, a
                 // quota, an input/output error); the old file is as it was
};

// What a link in the file's place gets: replaced by the new file, or the
// file it names is written, the link kept.
enum class Links { Replace, WriteThrough };

// Writes `bytes` to a new file in the folder of `path` and renames it over
// `path`, so a failure leaves the old file as it was. The new file has the
// old file's mode, owner and group, or the mode a file created there directly
// gets. A file its user may not write is not replaced. In a folder that takes
// no new file, for a file with further hard links, and where the writer may
// not give the new file the old one's owner or group, an existing file is
// written in place, as a plain write would, but only once the room for the
// new bytes is reserved or the old ones are kept to be put back; where
// neither can be had (a file system without reservations and a file the
// writer may not read, or one over 16 MiB), it is NotCreated.
WriteError WriteFileReplacing(const std::string& path, std::string_view bytes, Links links);

// How an in-place write reserves the room for the first `length` bytes of
// the open file `fd`: 0, or the errno value (ENOSPC, EDQUOT, EFBIG: no room;
// EOPNOTSUPP: the file system reserves nothing). Installs `reserve`, nullptr
// the file system's own; returns the one installed before.
using SpaceReservation = int (*)(int fd, off_t length);
SpaceReservation SetSpaceReservation(SpaceReservation reserve);

}  // namespace platform
