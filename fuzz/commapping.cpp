// The COM mapping file's text; the first byte picks the port asked for.
#include "targets.h"

#include "platform/core/comnames.h"

#include <string_view>

namespace fuzztargets {

int ComMappingFile(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const int number = data[0] == 0 ? 1 : data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto path = platform::ComPathFromMapping(text, number);
    if (path) {
        // A path is one trimmed piece of one line of the text.
        Require(!path->empty() && path->size() < text.size());
        Require(path->find('\n') == std::string::npos);
        Require(path->front() != ' ' && path->front() != '\t' && path->back() != '\r');
    }
    // The names the mapping is asked with.
    (void)platform::ComPortNumber(text);
    return 0;
}

}  // namespace fuzztargets

VK_FUZZ_ENTRY(ComMappingFile)
