/*
 * Cuts text into lines without their ends; a file is loaded whole first. An end that closes the
 * text opens no further line, so "a\n" gives one line and empty text none, while empty lines in
 * between are kept.
 */
#include "textlines.h"

#include "codepages.h"
#include "errors.h"

#include <fstream>
#include <iterator>

namespace platform {

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        // Drops one CR, also on a last line without LF; a CR elsewhere stays in the text.
        if (end > start && text[end - 1] == '\r') --end;
        lines.emplace_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

std::vector<std::string> LoadLinesFromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CannotOpenFile(Utf8ToCp1252(path));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw CannotOpenFile(Utf8ToCp1252(path));
    return SplitLines(bytes);
}

}  // namespace platform

namespace platform {

std::vector<std::string> SplitLinesAnyEnd(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // CR LF is one end, so "a\r\nb" gives two lines; LF CR is two ends and gives an empty line
        // between.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

}  // namespace platform
