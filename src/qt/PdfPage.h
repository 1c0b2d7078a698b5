#pragma once

#include "gdi/VectorSurface.h"

#include <cstddef>
#include <functional>
#include <string>

// Where a page's file goes, a piece at a time in order.
using PagePut = std::function<void(const char* data, std::size_t size)>;

// One PDF page written straight from the paths: colour, width and path
// operators in a deflated content stream. cairo takes over ten times as
// long for a large drawing, most of it in its own number printing and
// path analysis. The file goes to put as it is drawn: a few pieces of the
// content are held while other threads deflate them, never the whole page.
// Returns false when the content could not be compressed.
bool DrawPdfPage(double widthMm, double heightMm, const std::function<void(CVectorSurface&)>& draw,
                 const PagePut& put);
// The same file in memory.
bool DrawPdfPage(double widthMm, double heightMm, const std::function<void(CVectorSurface&)>& draw,
                 std::string& bytes);
