/*
 * Keeps one process-wide copy of the program's arguments, which a further SetCommandLine call
 * replaces.
 */
#include "commandline.h"

namespace platform {

namespace {

std::vector<std::string>& Parameters()
{
    static std::vector<std::string> parameters;
    return parameters;
}

}  // namespace

void SetCommandLine(int argc, const char* const* argv)
{
    std::vector<std::string>& parameters = Parameters();
    parameters.clear();
    // A null entry ends the list even before argc is reached.
    for (int i = 0; i < argc && argv[i]; ++i) parameters.emplace_back(argv[i]);
}

const std::vector<std::string>& CommandLine() { return Parameters(); }

}  // namespace platform
