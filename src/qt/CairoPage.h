#pragma once

#include "gdi/VectorSurface.h"

#include <cstddef>
#include <functional>
#include <string>

enum class PageFormat { pdf, svg };

// One page of a PDF or SVG file drawn by cairo, in millimetres; the file's
// bytes go to put as cairo writes them.
// Returns false when cairo could not make the file.
bool DrawCairoPage(PageFormat format, double widthMm, double heightMm,
                   const std::function<void(CVectorSurface&)>& draw,
                   const std::function<void(const char*, std::size_t)>& put);
// The same file in memory.
bool DrawCairoPage(PageFormat format, double widthMm, double heightMm,
                   const std::function<void(CVectorSurface&)>& draw, std::string& bytes);
