// The scenario runner's RapidJSON headers, and its tests'.
//
// RapidJSON 1.1's internal stack adds to its null pointer before its first
// allocation (harmless in practice, undefined by the letter); clang's checker
// would stop every parse and every write for it, so that one check is off
// inside RapidJSON. The standard headers it uses come first, outside the
// attribute region: clang refuses the attribute on what a precompiled header
// defined already.
#pragma once

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iosfwd>
#include <iterator>
#include <limits>
#include <new>
#include <ostream>
#include <string>
#include <utility>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/ostreamwrapper.h>
#include <rapidjson/reader.h>
#include <rapidjson/writer.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif
