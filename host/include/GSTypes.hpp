// Basic integer types and error codes of the simulated host's frameworks.
#pragma once

#include <cstdint>

#ifndef PLIVET_HOST_VERSION
#error "PLIVET_HOST_VERSION must be defined (23 to 29)"
#endif

using Int8 = std::int8_t;
using UInt8 = std::uint8_t;
using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using UIndex = UInt32;
using USize = UInt32;
using GSFlags = UInt32;
using GSErrCode = Int32;
using GSType = UInt32;

using GSPtr = char*;
using GSConstPtr = const char*;
using GSHandle = char**;
using GSConstHandle = const char* const*;

constexpr GSErrCode NoError = 0;

// Framework (non-API) error codes; deliberately outside the 0x8106xxxx API range.
namespace GS {
constexpr GSErrCode ErrorGuidInvalidString = 0x00010003;
}

namespace GS {
using uchar_t = char16_t;  // one UTF-16 code unit
using UniChar = char16_t;
}  // namespace GS

// Four-character code, most significant byte first: FourCC("GSTO") == 'GSTO'.
constexpr UInt32 FourCC(const char (&c)[5])
{
    return (UInt32(UInt8(c[0])) << 24) | (UInt32(UInt8(c[1])) << 16) | (UInt32(UInt8(c[2])) << 8) |
           UInt32(UInt8(c[3]));
}
