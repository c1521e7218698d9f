// The simulated host's GSRoot framework: strings, arrays, hash tables, GUIDs.
#pragma once

#include "GSTypes.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The constructors of UniString take a GSCharCode but ignore it, so both CC_Default and CC_UTF8
// text is read as UTF-8.
enum GSCharCode : Int32 {
    CC_Default = 0,  // the sim's default narrow character code is UTF-8
    CC_UTF8 = 99,
};

namespace GS {

// This is the largest UInt32. Array::FindFirst returns it when no item matches.
constexpr UIndex MaxUIndex = 0xFFFFFFFFu;

// Converts between UTF-8 and UTF-16; invalid input bytes become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);

// A narrow copy of a string, valid while this object lives.
class CStrHolder {
public:
    explicit CStrHolder(std::string s) : text(std::move(s)) {}
    const char* Get() const { return text.c_str(); }
    // The implicit conversion lets a holder stand where a const char* is expected. The pointer
    // dies with the holder, so a temporary from ToCStr is valid only until the end of its full
    // expression.
    operator const char*() const { return text.c_str(); }

private:
    std::string text;
};

class UniString {
public:
    UniString() = default;
    // A null pointer gives an empty string. Otherwise the bytes are converted from UTF-8, with
    // invalid bytes becoming U+FFFD.
    UniString(const char* text, GSCharCode = CC_Default) : units(text != nullptr ? Utf8ToUtf16(text) : u"") {}
    UniString(const std::string& text, GSCharCode = CC_Default) : units(Utf8ToUtf16(text)) {}
    // This reads UTF-16 units up to the terminating zero. The length form below copies exactly
    // length units, zeros included.
    UniString(const UniChar* text) : units(text != nullptr ? std::u16string(text) : u"") {}
    UniString(const UniChar* text, USize length) : units(text, length) {}
    UniString(const std::u16string& text) : units(text) {}

    // The length counts UTF-16 code units, so a character outside the Basic Multilingual Plane
    // counts as 2.
    USize GetLength() const { return USize(units.size()); }
    bool IsEmpty() const { return units.empty(); }
    void Clear() { units.clear(); }

    CStrHolder ToCStr(GSCharCode = CC_Default) const { return CStrHolder(Utf16ToUtf8(units)); }
    std::string ToUtf8() const { return Utf16ToUtf8(units); }
    // UTF-16 units with a terminating zero, valid until the string changes.
    const UniChar* ToUStr() const { return units.c_str(); }
    const std::u16string& Units() const { return units; }

    // Indexing is unchecked here: i must be below GetLength(). Array's operator[] checks its index
    // instead.
    UniChar operator[](UIndex i) const { return units[i]; }

    UniString& Append(const UniString& other)
    {
        units += other.units;
        return *this;
    }
    UniString& operator+=(const UniString& other) { return Append(other); }
    // The left operand is taken by value, so a + b copies a and appends b without changing either
    // argument.
    friend UniString operator+(UniString a, const UniString& b) { return a.Append(b); }

    bool operator==(const UniString& o) const { return units == o.units; }
    bool operator!=(const UniString& o) const { return units != o.units; }
    // Strings are ordered lexicographically by code unit value, which is enough for their use as
    // std::map keys in HashTable.
    bool operator<(const UniString& o) const { return units < o.units; }

private:
    std::u16string units;
};

template <typename T>
class Array {
public:
    using value_type = T;
    Array() = default;
    Array(std::initializer_list<T> items) : items(items) {}

    void Push(const T& item) { items.push_back(item); }
    void Push(T&& item) { items.push_back(std::move(item)); }
    // Insert needs at <= GetSize() and Delete needs at < GetSize(). Both shift the later items.
    void Insert(UIndex at, const T& item) { items.insert(items.begin() + at, item); }
    void Delete(UIndex at) { items.erase(items.begin() + at); }
    void Clear() { items.clear(); }
    // Growing the array fills the new slots with value-initialized T. Shrinking it drops items
    // from the end.
    void SetSize(USize size) { items.resize(size); }
    void EnsureCapacity(USize size) { items.reserve(size); }

    USize GetSize() const { return USize(items.size()); }
    bool IsEmpty() const { return items.empty(); }
    bool Contains(const T& item) const { return std::find(items.begin(), items.end(), item) != items.end(); }
    UIndex FindFirst(const T& item) const
    {
        auto it = std::find(items.begin(), items.end(), item);
        // The search is linear using T's operator==. With items {5, 7, 7}, FindFirst(7) returns 1
        // and FindFirst(9) returns MaxUIndex.
        return it == items.end() ? MaxUIndex : UIndex(it - items.begin());
    }

    // These accessors go through vector::at, so a bad index throws std::out_of_range.
    T& operator[](UIndex i) { return items.at(i); }
    const T& operator[](UIndex i) const { return items.at(i); }
    T& Get(UIndex i) { return items.at(i); }
    const T& Get(UIndex i) const { return items.at(i); }
    // GetFirst and GetLast must not be called on an empty array.
    T& GetFirst() { return items.front(); }
    T& GetLast() { return items.back(); }

    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

    bool operator==(const Array& o) const { return items == o.items; }
    bool operator!=(const Array& o) const { return items != o.items; }

private:
    std::vector<T> items;
};

// Array with a fixed initial buffer in the real framework; plain array here.
template <typename T, USize BufferCapacity>
class ArrayFB : public Array<T> {
public:
    using Array<T>::Array;
};

// The table is backed by an ordered std::map. Key needs operator<, and iteration runs in ascending
// key order.
template <typename Key, typename Value>
class HashTable {
public:
    // Add keeps the existing value when the key is already present, while Put overwrites it.
    void Add(const Key& key, const Value& value) { table.emplace(key, value); }
    void Put(const Key& key, const Value& value) { table[key] = value; }
    bool ContainsKey(const Key& key) const { return table.count(key) != 0; }
    // A missing key throws std::out_of_range, so check ContainsKey first.
    const Value& Get(const Key& key) const { return table.at(key); }
    Value& Get(const Key& key) { return table.at(key); }
    // Delete returns true only when a key was present and removed.
    bool Delete(const Key& key) { return table.erase(key) != 0; }
    USize GetSize() const { return USize(table.size()); }
    bool IsEmpty() const { return table.empty(); }
    void Clear() { table.clear(); }
    auto begin() const { return table.begin(); }
    auto end() const { return table.end(); }

private:
    std::map<Key, Value> table;
};

template <typename T>
class Optional : public std::optional<T> {
public:
    using std::optional<T>::optional;
    Optional() = default;
    bool HasValue() const { return this->has_value(); }
    // Get on an empty Optional throws std::bad_optional_access.
    const T& Get() const { return this->value(); }
    T& Get() { return this->value(); }
};

template <typename T>
class Owner : public std::unique_ptr<T> {
public:
    using std::unique_ptr<T>::unique_ptr;
    Owner() = default;
    // This constructor lets a std::unique_ptr, for example one from std::make_unique, be moved
    // into an Owner.
    Owner(std::unique_ptr<T>&& p) : std::unique_ptr<T>(std::move(p)) {}
};

template <typename T, typename... Args>
Owner<T> NewOwned(Args&&... args)
{
    // The object is created with new and its arguments are forwarded. The Owner deletes it when it
    // goes out of scope.
    return Owner<T>(new T(std::forward<Args>(args)...));
}

// 16 bytes, the same layout as API_Guid.
class Guid {
public:
    Guid() = default;

    // Accepts "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", with or without braces.
    // On failure the GUID is left unchanged and ErrorGuidInvalidString is returned.
    GSErrCode ConvertFromString(const char* text);
    UniString ToUniString() const;  // upper-case, without braces
    bool IsNull() const;
    // 32-bit hash; the builds for host 23 give a 16-bit value.
    UInt32 GetHashValue() const;

    // Equality and ordering compare all 16 raw bytes with memcmp, byte by byte as unsigned values.
    bool operator==(const Guid& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
    bool operator!=(const Guid& o) const { return !(*this == o); }
    bool operator<(const Guid& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) < 0; }

    const unsigned char* Bytes() const { return bytes; }
    unsigned char* Bytes() { return bytes; }

private:
    unsigned char bytes[16] = {};
};

class GSException : public std::runtime_error {
public:
    // The message is kept twice: as UTF-8 for what() and as the original UniString for GetMessage.
    explicit GSException(const UniString& message) : std::runtime_error(message.ToUtf8()), message(message) {}
    const UniString& GetMessage() const { return message; }

private:
    UniString message;
};

}  // namespace GS

// This is a plain aggregate with no constructor. Its fields are indeterminate unless
// value-initialized, for example GSTimeRecord rec{}.
struct GSTimeRecord {
    UInt16 year;
    UInt16 month;
    UInt16 dayOfWeek;
    UInt16 day;
    UInt16 hour;
    UInt16 minute;
    UInt16 second;
    UInt16 millisecond;
};

// Like GSTimeRecord, this is an aggregate whose fields stay uninitialized unless
// value-initialized.
struct GSDateRecord {
    UInt16 year;
    UInt16 month;
    UInt16 day;
};
