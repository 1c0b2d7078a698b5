#pragma once

#include <optional>
#include <string>
#include <string_view>

// Number text with a full stop as the decimal mark, whatever the user's locale
// says: in CAD a comma separates coordinates, and files must read back anywhere.
namespace kvx {

// As printf would with the "C" locale: conv is one of f, F, e, E, g, G.
std::string FormatDouble(double value, char conv = 'g', int precision = 6);

// As FormatDouble, for text people read: a value the text shows as zero has
// no sign, since "-0.0000" reads as another number than "0.0000".
std::string FormatReadable(double value, char conv = 'g', int precision = 6);

// Reads a number at the start of text (leading blanks and a '+' sign allowed).
// consumed receives the characters used; nothing is read from a text that does
// not start with a number.
std::optional<double> ParseDouble(std::string_view text, size_t* consumed = nullptr);
std::optional<double> ParseDouble(std::u16string_view text, size_t* consumed = nullptr);

} // namespace kvx
