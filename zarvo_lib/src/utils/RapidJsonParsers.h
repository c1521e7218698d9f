// Typed, checked readers of JSON values parsed with RapidJSON.
//
// Every reader tests the JSON type before it reads and answers whether it wrote
// its output; on false the output is untouched (the GUID reader excepted: it
// resets its output to the null GUID as soon as it tries a string).
//
// Include this header before any RapidJSON header: it decides what a RapidJSON
// assertion does for the whole library. RapidJSON's default `assert` would stop
// the host (or, with NDEBUG, read a union member of the wrong type). Here a
// failed assertion throws `zarvo::RapidJsonParsers::AssertionError` instead:
// the readers never reach an accessor without its type test, so it never
// fires; if it ever does, a test fails with the assertion's text and the update
// check counts it as "no update". Assertions inside RapidJSON's noexcept
// functions (moves, swaps) would still end the process; nothing here calls
// them with values that could trip them.
#pragma once

#if defined(RAPIDJSON_RAPIDJSON_H_) && !defined(ZARVO_RAPIDJSON_ASSERT_CONFIGURED)
#error "include utils/RapidJsonParsers.h before any RapidJSON header"
#endif

#include <stdexcept>
#include <string>

namespace zarvo::RapidJsonParsers {

// Thrown where RapidJSON would assert; derives from std::logic_error because it
// always means a reader misused the library.
class AssertionError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void ThrowAssertion(const char* condition, const char* file, int line);

}  // namespace zarvo::RapidJsonParsers

#ifndef ZARVO_RAPIDJSON_ASSERT_CONFIGURED
#define ZARVO_RAPIDJSON_ASSERT_CONFIGURED 1
#ifdef RAPIDJSON_ASSERT
#undef RAPIDJSON_ASSERT
#endif
#define RAPIDJSON_ASSERT(x) \
    ((x) ? static_cast<void>(0) : ::zarvo::RapidJsonParsers::ThrowAssertion(#x, __FILE__, __LINE__))
#endif

#include "APIdefs_Base.h"
#include "GSRoot.hpp"

// The standard headers RapidJSON uses, outside the attribute region below.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <utility>
// RapidJSON 1.1's internal stack adds to its null pointer before its first
// allocation (harmless in practice, undefined by the letter); clang's checker
// would stop every parse for it, so that one check is off inside RapidJSON.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif

namespace zarvo::RapidJsonParsers {

using JsonValue = rapidjson::GenericValue<rapidjson::UTF8<char>, rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>>;

// Member form: `value` must be an object holding a member `name` that passes
// the kind's type test. Value form: `value` itself must pass it.

// true or false.
bool ReadBoolFromJsonObj(const JsonValue& value, const char* name, bool& out);
bool ReadBoolFromJsonObj(const JsonValue& value, bool& out);

// An integer in the 32-bit signed range; the low 16 bits are kept (no range check).
bool ReadShortFromJsonObj(const JsonValue& value, const char* name, short& out);
bool ReadShortFromJsonObj(const JsonValue& value, short& out);

// An integer in the 32-bit signed range.
bool ReadIntFromJsonObj(const JsonValue& value, const char* name, int& out);
bool ReadIntFromJsonObj(const JsonValue& value, int& out);

// An integer in the 32-bit unsigned range.
bool ReadUIntFromJsonObj(const JsonValue& value, const char* name, unsigned int& out);
bool ReadUIntFromJsonObj(const JsonValue& value, unsigned int& out);

// An integer in the 32-bit signed range (larger ones are refused).
bool ReadLongFromJsonObj(const JsonValue& value, const char* name, long long& out);
bool ReadLongFromJsonObj(const JsonValue& value, long long& out);

// An integer in the 32-bit unsigned range; the low 16 bits are kept (no range check).
bool ReadUShortFromJsonObj(const JsonValue& value, const char* name, unsigned short& out);
bool ReadUShortFromJsonObj(const JsonValue& value, unsigned short& out);

// A number written with a fraction or an exponent; a plain integer such as 5 is refused.
bool ReadDoubleFromJsonObj(const JsonValue& value, const char* name, double& out);
bool ReadDoubleFromJsonObj(const JsonValue& value, double& out);

// A string; the text up to its first NUL character (UTF-8). A text that is not
// well-formed UTF-8 up to there is refused.
bool ReadStringFromJsonObj(const JsonValue& value, const char* name, GS::UniString& out);
bool ReadStringFromJsonObj(const JsonValue& value, GS::UniString& out);
bool ReadStringFromJsonObj(const JsonValue& value, const char* name, std::string& out);
bool ReadStringFromJsonObj(const JsonValue& value, std::string& out);

// A string holding a GUID. A string that does not convert leaves the null GUID,
// writes one report with alert and gives false; a non-string leaves `out` as it was.
bool ReadGuidFromJsonObj(const JsonValue& value, const char* name, API_Guid& out);
bool ReadGuidFromJsonObj(const JsonValue& value, API_Guid& out);

// Member form: a text read with `format` (std::get_time notation, classic
// locale), or an integer in the 32-bit signed range counting seconds since
// 1970-01-01 00:00:00 UTC. Value form: a text in "%Y-%m-%d %H:%M:%S".
// Writes year, month, day, hour, minute and second only. A text that does not
// parse, or gives a field outside 0..65535, writes one report with alert.
bool ReadDateTimeFromJsonObj(const JsonValue& value, const char* name, GSTimeRecord& out, const char* format);
bool ReadDateTimeFromJsonObj(const JsonValue& value, GSTimeRecord& out);

// Member form: a text read with `format`; value form: a text in "%Y-%m-%d".
// Writes year, month and day only; reports as the date-time reader does.
bool ReadDateFromJsonObj(const JsonValue& value, const char* name, GSDateRecord& out, const char* format);
bool ReadDateFromJsonObj(const JsonValue& value, GSDateRecord& out);

}  // namespace zarvo::RapidJsonParsers
