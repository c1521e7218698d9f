// Reading the add-on's own localized strings, and a small text helper.
#pragma once

#include "GSRoot.hpp"

#include <cstddef>
#include <string>

// Item `index` of string list `listId` of the add-on's resources into the buffer
// of `bufferSize` bytes (UTF-8, zero-terminated). When the read fails or the
// text does not fit, the buffer becomes the empty string (nothing is written
// when bufferSize is 0). Returns whether the text was read.
bool GetStringFromResource(char* buffer, std::size_t bufferSize, short listId, short index);

// The same into a string; a null pointer does nothing. When the read fails the
// string is cleared.
bool GetStringFromResource(GS::UniString* str, short listId, short index);

// Item `index` of string list `listId` of the add-on's resources, read with the
// host's localized string reader; empty when it cannot be read.
GS::UniString AddOnString(short listId, Int32 index);

// Shows message `index` of the add-on's message list (32600): one line in the
// report window, also shown as an alert. The text goes through "%s", never as a
// format. Nothing is shown when the message cannot be read.
void ReportPlivetMessage(Int32 index);

// Removes the first occurrence of `text` from `str`; nothing when it does not occur
// or is empty.
void eraseSubStr(std::string& str, const std::string& text);
