#pragma once

#include "geometry/Point2D.h"

#include <string>

class CKorvexCADDoc;
class CVectorSurface;

// What part of the drawing goes on paper.
enum class PlotArea { limits, extents, view };

struct CPlotOptions {
    std::string paper = "A4";
    // A printer's own paper, portrait, in place of the named one when both
    // are above 0.
    double paperWidthMm = 0, paperHeightMm = 0;
    bool landscape = false;
    // N of a scale 1:N, drawing units as millimetres; 0 fits the area to the
    // paper inside the margin.
    double scale = 0;
    double marginMm = 10;
    PlotArea area = PlotArea::extents;
    bool monochrome = false;
};

// The page and where the drawing sits on it: the world point at the page's
// lower-left corner and the world units one millimetre of paper shows.
struct CPageLayout {
    double widthMm = 0, heightMm = 0;
    CPoint2D worldOrigin;
    double worldPerMm = 1;
};

// Portrait width and height of A4, A3, A2, A1, A0 or Letter (any case);
// false for another name.
bool PaperSize(const std::string& name, double& widthMm, double& heightMm);
// What the program plots without asking: the drawing's limits, on a paper of
// their size at 1:1 when they match one (as a sheet drawn in paper
// millimetres does), else fit to A4; landscape when they are wider than tall.
CPlotOptions DefaultPlotOptions(const CKorvexCADDoc& doc);
// The area centred on the page; false, with the reason, when the paper is
// unknown or there is nothing to plot.
bool LayOutPage(const CKorvexCADDoc& doc, const CPlotOptions& options, CPageLayout& layout,
                std::string& error);
// Every entity of the drawing through the render context onto the page.
void DrawPage(CKorvexCADDoc& doc, const CPageLayout& layout, bool monochrome, CVectorSurface& page);
