#pragma once

#include "core/String.h"

#include <cstddef>
#include <string>

// Appends the 8-bit value line of a string: code units below 256 as that byte,
// others as "\U+XXXX", then a line feed. Name mode (layer and style names)
// writes a space as "_". A control character would break the line structure,
// so each one below 32 becomes a space (in name mode then "_").
void ToDxfText(const CString& text, std::string& out, bool nameMode);
std::string ToDxfText(const CString& text, bool nameMode);

// The most bytes one code unit becomes.
constexpr size_t kDxfTextMaxBytesPerUnit = 7;
// The same line into a buffer with room for kDxfTextMaxBytesPerUnit * count + 1
// bytes; returns the end of what was written.
char* ToDxfText(const char16_t* units, size_t count, char* out, bool nameMode);
