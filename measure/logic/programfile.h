// Program files: the program list's items as lines of Windows-1252 text
// behind a fixed header. A file is a program file when its first line
// begins with "[Te"; its program is the first line that is exactly
// "PROGRAMM" and every line after it, unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace programfile {

// The nine header lines every saved file begins with.
extern const std::vector<std::string> kHeader;

// The bytes of a file holding `items`: the header, then every item, each
// line ended by CR LF; no byte-order mark.
std::string ProgramFileBytes(const std::vector<std::string>& items);

// The program in the bytes of a file; nothing when the first line does not
// begin with "[Te" or no line is exactly "PROGRAMM".
std::optional<std::vector<std::string>> ProgramOfFile(std::string_view bytes);

// The program of the file at `path` (a Linux path's bytes); nothing when the
// file cannot be read, is no regular file, is far larger than any program,
// or is no program file.
std::optional<std::vector<std::string>> ReadProgramFile(const std::string& path);

// Writes `items` to `path` through a temporary file and a rename, keeping
// the old file's mode; a link at `path` is kept and the file it names
// written. False when it fails, and the file is then as it was; a file its
// user may not write, and a FIFO, socket or device in its place, are left
// alone. Where the folder takes no new file the file is written in place,
// and a failure there leaves it as it was too.
bool WriteProgramFile(const std::string& path, const std::vector<std::string>& items);

}  // namespace programfile
