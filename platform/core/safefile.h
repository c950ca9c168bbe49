// Reading and writing the files users bring and keep: a reader takes only a
// regular file no larger than the largest real file of its kind, and a
// writer leaves no half-written file in place of the old one where the
// folder lets it make a new one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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
    NotCreated,  // nothing was written: the file may not be written, a folder
                 // has its name, or its folder cannot be reached
    Failed,      // the bytes could not be written whole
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
// written in place, as a plain write would; a failure then leaves it cut short.
WriteError WriteFileReplacing(const std::string& path, std::string_view bytes, Links links);

}  // namespace platform
