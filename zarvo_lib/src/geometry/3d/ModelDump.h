// The 3D reader's debug-log text of one body, written straight into a buffer
// that is kept from one body to the next: a body's text then costs no
// allocation and no per-piece string bookkeeping. Numbers come out as
// std::to_string writes them (integers in decimal, doubles as "%f").
#pragma once

#include "APIdefs_Base.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class ZV_ModelDump {
public:
    // Empties the text; the buffer keeps its size.
    void Clear() { size = 0; }
    // Room for this many more characters, so that the text is not copied as it grows.
    void Reserve(std::size_t characters);

    void Text(const char* text);
    // The number, then the separator.
    void Number(std::int64_t number, char separator);
    // "i: { x, y, z},\n"
    void Point(Int32 i, double x, double y, double z);

    // The text so far, NUL-terminated; valid until the next change.
    const char* CString();
    std::size_t Size() const { return size; }
    std::size_t Capacity() const { return capacity; }

private:
    // Where the next `characters` can be written.
    char* Room(std::size_t characters);

    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;
    std::size_t size = 0;
};
