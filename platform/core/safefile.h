// Reading and writing the files users bring and keep: a reader takes only a
// regular file no larger than the largest real file of its kind, and a
// writer never leaves a half-written file in place of the old one.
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

// Writes `bytes` to a new file in the folder of `path` and renames it over
// `path`, so a failure at any step leaves the old file as it was and a link
// at `path` is replaced, never written through. False on any failure.
bool WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace platform
