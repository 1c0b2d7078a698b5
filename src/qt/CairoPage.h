#pragma once

#include "gdi/VectorSurface.h"

#include <functional>
#include <string>

enum class PageFormat { pdf, svg };

// One page of a PDF or SVG file drawn by cairo, in millimetres; the file's
// bytes are kept in memory until the page is done.
// Returns false when cairo could not make the file.
bool DrawCairoPage(PageFormat format, double widthMm, double heightMm,
                   const std::function<void(CVectorSurface&)>& draw, std::string& bytes);
