// The COM mode text, such as "COM3:19200,N,8,2".
#include "targets.h"

#include "platform/core/commport.h"

#include <string_view>

namespace fuzztargets {

int LineSettingsText(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::LineSettings base;
    base.baud = 300;
    base.parity = 'E';
    base.dataBits = 7;
    base.stopBits = platform::StopBits::Two;
    // Parsing starts once from the default settings and once from 300 baud, E, 7 data bits, 2 stop
    // bits, so the checks below have to hold from either start.
    for (const auto& from : {platform::LineSettings{}, base}) {
        const auto s = platform::ParseLineSettings(text, from);
        // Refusing the text is a valid outcome; only accepted settings are checked.
        if (!s) continue;
        Require(s->baud > 0);
        Require(s->parity == 'N' || s->parity == 'E' || s->parity == 'O' || s->parity == 'M' || s->parity == 'S');
        Require(s->dataBits >= 5 && s->dataBits <= 8);
    }
    return 0;
}

}  // namespace fuzztargets

VK_FUZZ_ENTRY(LineSettingsText)
