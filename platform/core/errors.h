// The class library's exceptions that our units raise where the programs
// expect them to reach the default handler (a message box). Their texts are
// the class library's German ones, as Windows-1252 bytes like every text of
// the programs: what() is converted only when it is shown.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EFOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "'%s' ist kein gültiger Gleitkommawert" with the text in place of %s.
inline EConvertError InvalidFloat(std::string_view text)
{
    return EConvertError("'" + std::string(text) + "' ist kein g\xFCltiger Gleitkommawert");
}

// "Datei %s kann nicht geöffnet werden" with the file name (Windows-1252).
inline EFOpenError CannotOpenFile(std::string_view fileName)
{
    return EFOpenError("Datei " + std::string(fileName) + " kann nicht ge\xF6" "ffnet werden");
}

}  // namespace platform
