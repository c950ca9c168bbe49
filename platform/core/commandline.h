// The program's parameters as the bytes the process was given: a file name
// need not be valid text, and a round trip through a QString would change it.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Records argv; main calls it once, after Qt has taken out its own options.
void SetCommandLine(int argc, const char* const* argv);
// The program's name first, then every parameter; empty until it is set.
const std::vector<std::string>& CommandLine();

}  // namespace platform
