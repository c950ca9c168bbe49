/*
 * Converts text between Windows-1252 and UTF-8 and from code page 850 to Windows-1252, using two
 * 256-entry tables that iconv fills on first use. Single bytes are looked up directly, while
 * Utf8ToCp1252 searches the same Unicode table backwards, so both directions agree. Input that
 * cannot be converted gives a substitute character, not an error.
 */
#include "codepages.h"

#include <iconv.h>

#include <array>
#include <cstdint>

namespace platform {

namespace {

// Converts the single byte `byte` with `cd`; false when iconv cannot.
bool ConvertByte(iconv_t cd, unsigned char byte, char* out, std::size_t outSize, std::size_t& written)
{
    // Puts the converter back in its initial state, so that a byte that failed before cannot
    // affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in = static_cast<char>(byte);
    char* inPtr = &in;
    std::size_t inLeft = 1;
    char* outPtr = out;
    std::size_t outLeft = outSize;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return false;
    // With no input this call writes out whatever the converter still holds back.
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return false;
    written = outSize - outLeft;
    return inLeft == 0;
}

struct Tables {
    std::array<char32_t, 256> ansiToUnicode{};
    std::array<char, 256> oemToAnsi{};

    Tables()
    {
        // The fallback comes first and stays wherever iconv fails: 0x81 remains U+0081, and an OEM
        // byte from 128 up becomes '?'.
        for (int b = 0; b < 256; ++b) {
            ansiToUnicode[b] = static_cast<char32_t>(b);
            oemToAnsi[b] = b < 128 ? static_cast<char>(b) : '?';
        }
        // Naming the byte order keeps iconv from writing a byte order mark, which would break the
        // test for exactly four bytes.
        if (iconv_t cd = iconv_open("UTF-32LE", "WINDOWS-1252"); cd != reinterpret_cast<iconv_t>(-1)) {
            for (int b = 0; b < 256; ++b) {
                unsigned char out[8];
                std::size_t n = 0;
                // Byte 0x80 comes out as AC 20 00 00 and is put together as 0x20AC, the euro sign.
                if (ConvertByte(cd, static_cast<unsigned char>(b), reinterpret_cast<char*>(out), sizeof out, n) && n == 4)
                    ansiToUnicode[b] = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
            }
            iconv_close(cd);
        }
        if (iconv_t cd = iconv_open("WINDOWS-1252//TRANSLIT", "CP850"); cd != reinterpret_cast<iconv_t>(-1)) {
            for (int b = 0; b < 256; ++b) {
                char out[8];
                std::size_t n = 0;
                // A replacement of several characters is refused and leaves '?', because OemToAnsi
                // must keep the length of its text.
                if (ConvertByte(cd, static_cast<unsigned char>(b), out, sizeof out, n) && n == 1) oemToAnsi[b] = out[0];
            }
            iconv_close(cd);
        }
    }
};

const Tables& CodeTables()
{
    // The language guarantees that a local static is built once, even when threads meet here.
    static const Tables tables;
    return tables;
}

// Three bytes reach up to U+FFFF, enough for the Windows-1252 characters. U+00E4 gives C3 A4,
// U+20AC gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of UTF-8 text at `pos`; U+FFFD for a broken sequence.
char32_t NextUtf8(std::string_view text, std::size_t& pos)
{
    // `pos` must lie inside the text. At least one byte is consumed per call, so the caller's loop
    // ends.
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int follow = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        follow = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        follow = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        follow = 3;
        c = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < follow; ++i) {
        // The offending byte is not consumed and is read next as a character of its own: C3 41
        // gives U+FFFD, then 'A'.
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return c;
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) { return CodeTables().ansiToUnicode[byte]; }

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Without the cast a signed char from 0x80 up would turn negative before it is used as an
    // index.
    for (const char ch : text) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(ch)));
    return out;
}

std::string Utf8ToCp1252(std::string_view text)
{
    const auto& table = CodeTables().ansiToUnicode;
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextUtf8(text, pos);
        char byte = '?';
        if (c < 0x80) {
            byte = static_cast<char>(c);
        } else {
            // U+20AC is found at 0x80. U+FFFD is not in the table, so a broken sequence ends as
            // '?'.
            for (int b = 0x80; b < 256; ++b)
                if (table[b] == c) {
                    byte = static_cast<char>(b);
                    break;
                }
        }
        out += byte;
    }
    return out;
}

std::string OemToAnsi(std::string_view text)
{
    const auto& table = CodeTables().oemToAnsi;
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = table[static_cast<unsigned char>(text[i])];
    return out;
}

}  // namespace platform
