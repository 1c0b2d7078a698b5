/*
 * Turns a drawing and plot options into a printable page: a paper size in millimetres, a scale in
 * world units per millimetre and the world point at the lower-left corner. LayOutPage works these
 * out and writes the layout only after every check has passed, so a failed call leaves it as it
 * was. DrawPage uses the layout as given and checks nothing, so LayOutPage has to succeed first.
 */
#include "display/PageLayout.h"

#include "drawing/document/KorvexCADDoc.h"
#include "drawing/render/RenderContext.h"
#include "geometry/Box2D.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
struct Paper {
    const char* name;
    double width, height;
};
// Keep names in upper case and the shorter side first: PaperSize compares upper-cased input, and
// DefaultPlotOptions matches width against the short side.
constexpr Paper kPapers[] = {{"A4", 210, 297}, {"A3", 297, 420},  {"A2", 420, 594},
                             {"A1", 594, 841}, {"A0", 841, 1189}, {"LETTER", 215.9, 279.4}};

CBox2D AreaOf(const CKorvexCADDoc& doc, PlotArea area) {
    const CDrawingSettings& s = doc.m_settings;
    switch (area) {
    case PlotArea::limits:
        return CBox2D(s.limitsMin, s.limitsMax);
    case PlotArea::view:
        return CBox2D(s.viewOrigin, s.viewOrigin + s.viewSize);
    case PlotArea::extents:
        break;
    }
    return doc.GetBounds();
}
} // namespace

bool PaperSize(const std::string& name, double& widthMm, double& heightMm) {
    std::string upper = name;
    // The lambda takes unsigned char because toupper is undefined for negative char values.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const Paper& p : kPapers) {
        if (upper == p.name) {
            widthMm = p.width;
            heightMm = p.height;
            return true;
        }
    }
    return false;
}

CPlotOptions DefaultPlotOptions(const CKorvexCADDoc& doc) {
    CPlotOptions options;
    options.area = PlotArea::limits;
    const CDrawingSettings& s = doc.m_settings;
    const double w = s.limitsMax.x - s.limitsMin.x, h = s.limitsMax.y - s.limitsMin.y;
    options.landscape = w > h;
    const double shortSide = std::min(w, h), longSide = std::max(w, h);
    for (const Paper& p : kPapers) {
        // Limits of 420 x 297 sort to 297 and 420 and match A3, with landscape already set.
        // Without a match the scale stays 0, which means fit.
        if (std::fabs(p.width - shortSide) < 1 && std::fabs(p.height - longSide) < 1) {
            options.paper = p.name;
            options.scale = 1;
        }
    }
    return options;
}

bool LayOutPage(const CKorvexCADDoc& doc, const CPlotOptions& options, CPageLayout& layout,
                std::string& error) {
    double w = options.paperWidthMm, h = options.paperHeightMm;
    // The lookup runs only when the options lack a usable size; the negated test also catches NaN.
    if (!(w > 0 && h > 0) && !PaperSize(options.paper, w, h)) {
        error = "unknown paper \"" + options.paper + "\": A4, A3, A2, A1, A0 or Letter";
        return false;
    }
    if (options.landscape)
        std::swap(w, h);
    // Zero passes, as it asks for a fit; NaN fails the negated comparison.
    if (!(options.scale >= 0) || !std::isfinite(options.scale)) {
        error = "the scale must be 1:N with N above 0";
        return false;
    }
    const CBox2D area = AreaOf(doc, options.area);
    if (area.IsEmpty() || !std::isfinite(area.Width() + area.Height())) {
        error = "nothing to plot: the area is empty";
        return false;
    }
    layout.widthMm = w;
    layout.heightMm = h;
    if (options.scale > 0) {
        layout.worldPerMm = options.scale;
    } else {
        const double room = std::max(1.0, std::min(w, h) - 2 * options.marginMm);
        // At least 1 mm remains, so oversized margins can't cause a zero or negative divisor.
        const double roomW = std::max(1.0, w - 2 * options.marginMm);
        const double roomH = std::max(1.0, h - 2 * options.marginMm);
        // The larger ratio makes both sides fit: 380 x 277 units in A4's 190 x 277 mm gives max(2,
        // 1) = 2.
        layout.worldPerMm = std::max(area.Width() / roomW, area.Height() / roomH);
        if (!(layout.worldPerMm > 0)) // a point or a line along an axis
            layout.worldPerMm = std::max(area.Width(), area.Height()) / room;
        if (!(layout.worldPerMm > 0))
            layout.worldPerMm = 1;
    }
    const CPoint2D centre((area.minX + area.maxX) / 2, (area.minY + area.maxY) / 2);
    // Half the page in world units back from the centre: A4 portrait at 2 around (0, 0) starts at
    // (-210, -297).
    layout.worldOrigin =
        CPoint2D(centre.x - w / 2 * layout.worldPerMm, centre.y - h / 2 * layout.worldPerMm);
    return true;
}

void DrawPage(CKorvexCADDoc& doc, const CPageLayout& layout, bool monochrome,
              CVectorSurface& page) {
    CRenderContext rc;
    // Origin, size and scale depend on each other, so pass them from the same layout.
    rc.InitPage(&page, layout.widthMm, layout.heightMm, layout.worldOrigin, layout.worldPerMm,
                &doc.m_settings, monochrome);
    doc.GetEntities().RenderAll(rc);
}
