#pragma once

#include "persistence/dxf/DxfExport.h"

#include <string_view>

// A template is a null-terminated array of lines, each ending in a line feed.
// A placeholder line is "\x01" NAME ">\n".
using DxfTemplate = const char* const*;

// The placeholder's name, or an empty view for an ordinary line.
std::string_view DxfPlaceholderName(const char* line);

// Walks a template: a placeholder the resolver knows is replaced by what the
// resolver writes (possibly nothing); resolve(name, out) returns false for a
// name it does not know, and that line is written unchanged like any other.
template <class Resolver>
void WriteDxfTemplate(CDxfExport& out, DxfTemplate lines, Resolver&& resolve) {
    for (; *lines; ++lines) {
        if (**lines == '\001') {
            const std::string_view name = DxfPlaceholderName(*lines);
            if (!name.empty() && resolve(name, out))
                continue;
        }
        out.Text(*lines);
    }
}
