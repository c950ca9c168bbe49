// Text files as lists of lines, the way the class library's string lists
// load them: bytes taken as they are, lines ending in CR LF or a lone LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The lines of `text`; a last line without a line end counts, a line end at
// the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

// The lines of the file at `path` (a Linux path, UTF-8). Throws EFOpenError
// when the file cannot be opened or read.
std::vector<std::string> LoadLinesFromFile(const std::string& path);

}  // namespace platform

namespace platform {

// The lines of `text` where CR LF, a lone LF and a lone CR each end a line;
// a last line without a line end counts, a line end at the very end adds no
// empty line.
std::vector<std::string> SplitLinesAnyEnd(std::string_view text);

}  // namespace platform
