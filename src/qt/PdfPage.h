#pragma once

#include "gdi/VectorSurface.h"

#include <functional>
#include <string>

// One PDF page written straight from the paths: colour, width and path
// operators in a deflated content stream. cairo takes over ten times as
// long for a large drawing, most of it in its own number printing and
// path analysis. Returns false when the content could not be compressed.
bool DrawPdfPage(double widthMm, double heightMm, const std::function<void(CVectorSurface&)>& draw,
                 std::string& bytes);
