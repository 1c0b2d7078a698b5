#pragma once

#include "core/String.h"

#include <string>
#include <string_view>
#include <vector>

namespace kvx::dxfimport {

std::string Upper(std::string_view s);
// Without the blanks and tabs at either end.
std::string_view TrimmedName(std::string_view s);
// Text of the file: UTF-8 where it is valid (every file since 2007), else
// single-byte Latin; "\U+XXXX" escapes of older files; with specials, the
// "%%" codes of texts.
CString DecodeText(std::string_view s, bool specials);
// Text of an MTEXT without its formatting codes, one entry per paragraph; a
// space where no line may break ("\\~") is kMtextHardSpace.
std::vector<std::string> MtextLines(std::string_view s);
constexpr char kMtextHardSpace = '\x01';
// The key a table name is found by: the name as it will stand in the drawing,
// so that two spellings of one name ("0" and "\\U+0030") meet.
std::string NameKey(std::string_view name);

} // namespace kvx::dxfimport
