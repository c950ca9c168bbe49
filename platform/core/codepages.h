// The code pages the programs meet: program text and file contents are
// Windows-1252 bytes, converted only at display; the header of a sensor
// definition file is in the DOS code page 850. The tables come from the C
// library's iconv, built once on first use.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The Unicode character of a Windows-1252 byte. The five bytes that code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the code point of the
// same number, as Windows does.
char32_t Cp1252ToUnicode(unsigned char byte);

// Windows-1252 bytes as UTF-8, for display and for file names.
std::string Cp1252ToUtf8(std::string_view text);

// UTF-8 as Windows-1252 bytes; a character the code page lacks, and a byte
// that is no valid UTF-8, becomes '?'.
std::string Utf8ToCp1252(std::string_view text);

// The platform's OEM-to-ANSI conversion: code page 850 to Windows-1252, byte
// for byte. A character Windows-1252 lacks becomes its nearest look-alike
// (box-drawing characters become '+', '-' or '|'), or '?' when there is none.
std::string OemToAnsi(std::string_view text);

}  // namespace platform
