/*
 * Formats a double as fixed-point text with six decimals: WriteFixed6 rounds exactly from the bit
 * pattern and writes the digits, answering null for infinities, NaN and magnitudes of 2^54 or
 * more, which WriteFixed6Any hands to std::to_chars instead; AppendFixed6 goes through a stack
 * buffer.
 */
#include "utils/FixedText.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace zarvo {

char* WriteFixed6(char* at, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int field = int((bits >> 52) & 0x7FF);
    if (field == 0x7FF || field >= 1023 + 54)
        return nullptr;
    // value = mantissa * 2^shift exactly; n = value * 10^6 rounded to nearest, ties to even.
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    int shift = -1074;
    if (field != 0) {
        mantissa |= std::uint64_t(1) << 52;
        shift = field - 1075;
    }
    using Wide = unsigned __int128;
    // mantissa is below 2^53 and 10^6 below 2^20.
    Wide n = Wide(mantissa) * 1000000u;  // below 2^73
    if (shift >= 0) {
        n <<= shift;  // below 2^74
    } else if (shift <= -75) {
        n = 0;  // below half a millionth
    } else {
        // k runs from 1 to 74 here. Example: 1.5 has mantissa 3 * 2^51 and shift -52, so n =
        // 1500000 with no rest, giving whole 1, fraction 500000 and the text 1.500000.
        const int k = -shift;
        const Wide quotient = n >> k;
        const Wide rest = n & ((Wide(1) << k) - 1);
        const Wide half = Wide(1) << (k - 1);
        n = quotient + ((rest > half || (rest == half && (quotient & 1) != 0)) ? 1 : 0);
    }
    std::uint64_t whole;
    unsigned fraction;
    if ((n >> 64) == 0) {  // every value below 1.8e13: plain 64-bit division
        whole = std::uint64_t(n) / 1000000u;
        fraction = unsigned(std::uint64_t(n) % 1000000u);
    } else {
        whole = std::uint64_t(n / 1000000u);  // below 2^54
        fraction = unsigned(n % 1000000u);
    }
    // Digits backwards into a scratch buffer, then forwards to `at`.
    char digits[40];
    char* p = digits + sizeof digits;
    for (int i = 0; i < 6; ++i) {
        *--p = char('0' + fraction % 10);
        fraction /= 10;
    }
    *--p = '.';
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    // The sign comes from the bit, so -0.0 prints as -0.000000.
    if (negative)
        *--p = '-';
    const std::size_t length = std::size_t(digits + sizeof digits - p);
    // No terminating null is written; the answer marks the end.
    std::memcpy(at, p, length);
    return at + length;
}

char* WriteFixed6Any(char* at, double value)
{
    char* end = WriteFixed6(at, value);
    return end != nullptr ? end : std::to_chars(at, at + kFixed6MaxLength, value, std::chars_format::fixed, 6).ptr;
}

void AppendFixed6(std::string& out, double value)
{
    char buffer[kFixed6MaxLength];
    out.append(buffer, WriteFixed6Any(buffer, value));
}

}  // namespace zarvo
