#pragma once

#include "dxf/DxfExport.h"

#include <string_view>

// A template is a null-terminated array of lines, each ending in a line feed.
// A placeholder line is "\x01" NAME ">\n".
using DxfTemplate = const char* const*;

// Walks a template: a placeholder the resolver knows is replaced by what the
// resolver writes (possibly nothing); resolve(name, out) returns false for a
// name it does not know, and that line is written unchanged like any other.
// "\x01>\n" and a line without ">" are ordinary lines.
template <class Resolver>
void WriteDxfTemplate(CDxfExport& out, DxfTemplate lines, Resolver&& resolve) {
    for (const DxfTemplatePiece& piece : out.Pieces(lines)) {
        if (!piece.name.empty() && resolve(piece.name, out))
            continue;
        out.Text(piece.text);
    }
}
