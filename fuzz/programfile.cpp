// The program file reader on an arbitrary file; what it accepts is saved
// and read again, and must come back the same.
#include "targets.h"

#include "measure/logic/programfile.h"

#include <string_view>

namespace fuzztargets {

int ProgramFile(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto program = programfile::ProgramOfFile(bytes);
    if (!program) return 0;
    // The list the editor and the interpreter expect.
    Require(!program->empty() && program->front() == "PROGRAMM");
    for (const auto& line : *program) Require(line.find_first_of("\r\n") == std::string::npos);
    Require(programfile::ProgramOfFile(programfile::ProgramFileBytes(*program)) == program);
    return 0;
}

}  // namespace fuzztargets

VK_FUZZ_ENTRY(ProgramFile)
