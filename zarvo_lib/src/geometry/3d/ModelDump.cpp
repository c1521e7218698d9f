#include "geometry/3d/ModelDump.h"

#include "utils/FixedText.h"

#include <charconv>
#include <cstring>

namespace {

// The longest pieces: a 64-bit integer with its sign and separator; a point's
// line with three coordinates of any size.
constexpr std::size_t kNumberRoom = 24;
constexpr std::size_t kPointRoom = 12 + 4 + 3 * zarvo::kFixed6MaxLength + 4 + 3;

}  // namespace

void ZV_ModelDump::Reserve(std::size_t characters)
{
    if (characters + 1 <= capacity - size)
        return;
    // At least doubled, so that a text written piece by piece is copied only a few times.
    const std::size_t wanted = size + characters + 1;
    const std::size_t grown = capacity * 2 > wanted ? capacity * 2 : wanted;
    std::unique_ptr<char[]> bigger(new char[grown]);
    if (size > 0)
        std::memcpy(bigger.get(), buffer.get(), size);
    buffer = std::move(bigger);
    capacity = grown;
}

char* ZV_ModelDump::Room(std::size_t characters)
{
    Reserve(characters);
    return buffer.get() + size;
}

void ZV_ModelDump::Text(const char* text)
{
    const std::size_t length = std::strlen(text);
    std::memcpy(Room(length), text, length);
    size += length;
}

void ZV_ModelDump::Number(std::int64_t number, char separator)
{
    char* at = Room(kNumberRoom);
    char* end = std::to_chars(at, at + kNumberRoom - 1, number).ptr;
    *end++ = separator;
    size = std::size_t(end - buffer.get());
}

void ZV_ModelDump::Point(Int32 i, double x, double y, double z)
{
    char* p = Room(kPointRoom);
    p = std::to_chars(p, p + 12, i).ptr;
    std::memcpy(p, ": { ", 4);
    p += 4;
    p = zarvo::WriteFixed6Any(p, x);
    std::memcpy(p, ", ", 2);
    p = zarvo::WriteFixed6Any(p + 2, y);
    std::memcpy(p, ", ", 2);
    p = zarvo::WriteFixed6Any(p + 2, z);
    std::memcpy(p, "},\n", 3);
    size = std::size_t(p + 3 - buffer.get());
}

const char* ZV_ModelDump::CString()
{
    char* end = Room(0);
    *end = '\0';
    return buffer.get();
}
