// Writing a double as printf's "%f" does (six decimals, C locale), fast: the 3D
// reader's debug dump writes every coordinate of every body it reads.
#pragma once

#include <cstddef>
#include <string>

namespace zarvo {

// The longest text of any double: "%f" of the largest takes 316 characters.
constexpr std::size_t kFixed6MaxLength = 320;

// Appends the same text as std::snprintf(…, "%f", value), digit for digit
// (exactly rounded, ties to even, "-0.000000" for negative values that round
// to zero, "inf" and "nan" as printf writes them).
void AppendFixed6(std::string& out, double value);

// The same text written at `at`, which must have room for 40 characters;
// returns the end of the text, or null (nothing written) for a value that
// AppendFixed6 would hand to the standard library's conversion: infinities,
// NaNs and magnitudes from 2^54 up.
char* WriteFixed6(char* at, double value);

// The same text for any value, written at `at`, which must have room for
// kFixed6MaxLength characters; returns the end of the text.
char* WriteFixed6Any(char* at, double value);

}  // namespace zarvo
