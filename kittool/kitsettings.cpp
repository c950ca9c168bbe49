#include "kitsettings.h"

#include <fstream>

namespace kitsettings {

std::int32_t ReadPortNumber(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line.size() < 4) return kDefaultPort;
    const char c = line[3];
    return c >= '0' && c <= '9' ? c - '0' : kDefaultPort;
}

bool WritePortNumber(std::int32_t portNumber, const std::string& file)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << "COM" << portNumber << "\r\n";
    out.close();
    return !out.fail();
}

}  // namespace kitsettings
