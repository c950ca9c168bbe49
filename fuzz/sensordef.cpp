// The sensor definition reader on the lines of an arbitrary file, as the
// memo holds them after loading it.
#include "targets.h"

#include "measure/logic/defunit.h"
#include "platform/core/errors.h"
#include "platform/core/textlines.h"

#include <string_view>

namespace fuzztargets {

int SensorDefFile(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = platform::SplitLines(text);
    defunit::TSensorDef def;
    try {
        if (defunit::ParseSensorDef(def, lines, "fuzz.def") == 0) {
            Require(def == defunit::TSensorDef{});
            return 0;
        }
    } catch (const platform::EConvertError&) {
        // A scale mark that is no number: the message box's case.
        return 0;
    }
    Require(def.ScaleCount >= 0 && def.ScaleCount <= defunit::kMaxScaleMarks);
    Require(def.ScaleText.size() <= 80 && def.SensorName.size() <= 40);
    // Readings beyond the table take its ends.
    Require(def.NeedleAt(-1) == def.NeedlePos[0] && def.NeedleAt(1023) == def.NeedlePos[255]);
    return 0;
}

}  // namespace fuzztargets

VK_FUZZ_ENTRY(SensorDefFile)
