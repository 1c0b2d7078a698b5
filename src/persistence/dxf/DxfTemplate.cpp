/*
 * Cuts the name out of a placeholder line: "\x01NAME>\n" yields "NAME", a view into that line.
 */
#include "persistence/dxf/DxfTemplate.h"

#include <cstring>

std::string_view DxfPlaceholderName(const char* line) {
    if (line[0] != '\x01')
        return {};
    const char* close = std::strchr(line + 1, '>');
    if (!close || close == line + 1)
        return {};
    return std::string_view(line + 1, static_cast<size_t>(close - line - 1));
}
