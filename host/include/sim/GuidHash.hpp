// Hashing the host's GUIDs, for the simulated host's look-ups by GUID.
#pragma once

#include "APIdefs_Base.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace sim {

// The host's GUIDs differ in a few bytes only (a counter in the first and the
// last ones): both halves are mixed into every bit.
struct GuidHash {
    std::size_t operator()(const API_Guid& guid) const noexcept
    {
        static_assert(sizeof(API_Guid) == 16, "a GUID is two 64-bit halves");
        std::uint64_t half[2];
        std::memcpy(half, &guid, sizeof half);
        std::uint64_t h = half[0] * 0x9E3779B97F4A7C15ull ^ (half[1] + 0x632BE59BD9B4E019ull);
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93ull;
        h ^= h >> 32;
        return std::size_t(h);
    }
};

// A pair of GUIDs (the two ends of a link).
struct GuidPairHash {
    std::size_t operator()(const std::pair<API_Guid, API_Guid>& pair) const noexcept
    {
        const std::size_t a = GuidHash()(pair.first);
        return a ^ (GuidHash()(pair.second) + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
    }
};

}  // namespace sim
