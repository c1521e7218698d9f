/*
 * Converts text between UTF-8 and UTF-16 and gives a 16-byte Guid its parse, print, null test and
 * hash. Both converters put U+FFFD in place of input they cannot decode. ConvertFromString and
 * ToUniString use the same byte order, so printing a parsed Guid gives back the same digits, in
 * upper case and without braces.
 */
#include "GSRoot.hpp"

#include <cctype>
#include <cstdio>

namespace GS {

// The lead byte sets the sequence length. A byte that cannot start a sequence, such as a stray
// continuation byte, keeps cp at U+FFFD and len at 1.
std::u16string Utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    // Each UTF-8 byte yields at most one UTF-16 unit (a 4-byte sequence yields two), so this
    // reservation is never exceeded.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            len = 2;
        } else if ((c >> 4) == 0xE) {
            len = 3;
        } else if ((c >> 3) == 0x1E) {
            len = 4;
        }
        if (len > 1) {
            // A sequence cut off by the end of the text gives one U+FFFD and consumes one byte, so
            // the remaining bytes are examined one at a time.
            if (i + len > text.size()) {
                cp = 0xFFFD;
                len = 1;
            } else {
                // The mask keeps the lead byte's payload bits: 0x1F for len 2, 0x0F for len 3,
                // 0x07 for len 4. For "é" (C3 A9), cp is 0x03 and then becomes (0x03 << 6) | 0x29
                // = 0xE9.
                cp = c & (0xFF >> (len + 1));
                bool ok = true;
                for (size_t k = 1; k < len; ++k) {
                    unsigned char cc = static_cast<unsigned char>(text[i + k]);
                    if ((cc >> 6) != 0x2) {
                        ok = false;
                        break;
                    }
                    cp = (cp << 6) | (cc & 0x3F);
                }
                // On a bad continuation byte, a value above U+10FFFF or a surrogate value, only
                // one byte is consumed, so decoding resumes at the very next byte.
                if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                    cp = 0xFFFD;
                    len = 1;
                }
            }
        }
        // Code points above the BMP become a surrogate pair. U+1F600 gives 0xF600, then 0xD800 +
        // 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& text)
{
    std::string out;
    // This is only a lower bound, because non-ASCII units expand to two to four bytes.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate followed by a low one is combined. D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600, and the second unit is skipped.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

namespace {

// Returns -1 for anything that is not a hex digit; the parser uses this as its validity test
// before combining digits.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// Memory layout: a 32-bit and two 16-bit groups stored little-endian, then
// the last eight bytes in text order (the layout of API_Guid on this platform).
GSErrCode Guid::ConvertFromString(const char* text)
{
    if (text == nullptr)
        return ErrorGuidInvalidString;
    std::string s(text);
    // The braced 38-character form is accepted by stripping the braces; every other length except
    // 36 is rejected.
    if (s.size() == 38 && s.front() == '{' && s.back() == '}')
        s = s.substr(1, 36);
    if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-')
        return ErrorGuidInvalidString;
    // Collects the 32 digits without the four hyphens, so digit pair i forms byte i in text order.
    std::string hex;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            continue;
        if (HexValue(s[i]) < 0)
            return ErrorGuidInvalidString;
        hex.push_back(s[i]);
    }
    unsigned char textOrder[16];
    for (int i = 0; i < 16; ++i)
        textOrder[i] = static_cast<unsigned char>(HexValue(hex[2 * i]) * 16 + HexValue(hex[2 * i + 1]));
    // The first three groups are reversed byte by byte; the last eight bytes stay as written. For
    // "00112233-4455-6677-…", bytes 0–7 become 33 22 11 00 55 44 77 66.
    unsigned char out[16];
    out[0] = textOrder[3];
    out[1] = textOrder[2];
    out[2] = textOrder[1];
    out[3] = textOrder[0];
    out[4] = textOrder[5];
    out[5] = textOrder[4];
    out[6] = textOrder[7];
    out[7] = textOrder[6];
    std::memcpy(out + 8, textOrder + 8, 8);
    // bytes is written only after every check has passed, so a failed parse leaves the Guid
    // unchanged.
    std::memcpy(bytes, out, 16);
    return NoError;
}

UniString Guid::ToUniString() const
{
    char buf[40];
    // Undoes the swap from ConvertFromString. 36 characters plus the terminator fit in the 40-byte
    // buffer.
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[3],
                  bytes[2], bytes[1], bytes[0], bytes[5], bytes[4], bytes[7], bytes[6], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return UniString(buf);
}

bool Guid::IsNull() const
{
    for (unsigned char b : bytes)
        if (b != 0)
            return false;
    return true;
}

UInt32 Guid::GetHashValue() const
{
    // The four little-endian 32-bit words are summed, and the sum wraps modulo 2^32.
    UInt32 sum = 0;
    for (int w = 0; w < 4; ++w) {
        UInt32 word = UInt32(bytes[4 * w]) | (UInt32(bytes[4 * w + 1]) << 8) | (UInt32(bytes[4 * w + 2]) << 16) |
                      (UInt32(bytes[4 * w + 3]) << 24);
        sum += word;
    }
#if PLIVET_HOST_VERSION <= 23
    // Host 23 hashes to 16 bits; the sim folds the 32-bit sum.
    return (sum >> 16) ^ (sum & 0xFFFFu);
#else
    return sum;
#endif
}

}  // namespace GS
