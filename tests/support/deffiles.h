// Sensor definition files for tests: the fixed columns laid out from the
// parts a test cares about.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// The text right-aligned in the 19 columns of a numeric field.
inline std::string Field19(const std::string& number)
{
    return number.size() >= 19 ? number : std::string(19 - number.size(), ' ') + number;
}

// A text field from column 20 on, after a key in columns 1 to 19.
inline std::string KeyLine(const std::string& key, const std::string& text)
{
    return key + std::string(key.size() < 19 ? 19 - key.size() : 0, ' ') + text;
}

inline std::string Fixed(double v, int decimals = 4)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

struct DefFile {
    std::string sensor = "Testsensor";
    std::string quantity = "Temperatur";
    std::string unit = "Grad";
    std::vector<std::string> marks;  // whole lines, from line 8 on
    std::function<std::string(int)> phys = [](int raw) { return Fixed(raw * 0.5, 2); };
    std::function<std::string(int)> needle = [](int raw) { return Fixed(raw / 255.0, 6); };

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines = {KeyLine("Sensor:", sensor), KeyLine("Messgr\x94\xE1" "e:", quantity),
                                          KeyLine("Einheit:", unit), "", "Skala:", "", ""};
        lines.insert(lines.end(), marks.begin(), marks.end());
        lines.push_back("");
        lines.push_back("Werte:");
        for (int raw = 0; raw < 256; ++raw) lines.push_back(Field19(phys(raw)));
        lines.push_back("");
        lines.push_back("Zeiger:");
        for (int raw = 0; raw < 256; ++raw) lines.push_back(Field19(needle(raw)));
        return lines;
    }
    std::string Text() const
    {
        std::string text;
        for (const auto& line : Lines()) text += line + "\r\n";
        return text;
    }
};

}  // namespace testsupport
