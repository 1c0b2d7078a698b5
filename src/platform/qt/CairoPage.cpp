/*
 * Renders one page, PDF or SVG, into a string in memory. DrawCairoPage opens a cairo surface that
 * streams its output through Append, and lends the caller's draw function a CCairoSurface that
 * forwards each call to the cairo context. The context is scaled so that drawing code works in
 * millimetres for both formats.
 */
#include "platform/qt/CairoPage.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

namespace {
// 72 points to the inch of 25.4 mm: a 210 mm width becomes about 595.3 points.
constexpr double kPointsPerMm = 72.0 / 25.4;
// cairo draws no stroke of width 0; this is below any printer's dot, which
// draws it as its thinnest line.
constexpr double kThinnestMm = 0.01;

// Borrows the context, which DrawCairoPage destroys, so it must not be used after draw returns.
class CCairoSurface : public CVectorSurface {
public:
    explicit CCairoSurface(cairo_t* cr) : m_cr(cr) {}
    // The colour is cairo's source, so it also applies to FillPath.
    void SetPen(COLORREF color, double widthMm) override {
        cairo_set_source_rgb(m_cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                             GetBValue(color) / 255.0);
        cairo_set_line_width(m_cr, widthMm > 0 ? widthMm : kThinnestMm);
    }
    void MoveTo(double x, double y) override { cairo_move_to(m_cr, x, y); }
    void LineTo(double x, double y) override { cairo_line_to(m_cr, x, y); }
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override {
        cairo_curve_to(m_cr, x1, y1, x2, y2, x3, y3);
    }
    void ClosePath() override { cairo_close_path(m_cr); }
    // Stroking or filling consumes the path; doing both to one shape means building it twice.
    void StrokePath() override { cairo_stroke(m_cr); }
    void FillPath() override { cairo_fill(m_cr); }
    // A cairo error sticks to the context, so one check after drawing covers the calls before it.
    bool IsGood() const override { return cairo_status(m_cr) == CAIRO_STATUS_SUCCESS; }

private:
    cairo_t* m_cr;
};

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

bool DrawCairoPage(PageFormat format, double widthMm, double heightMm,
                   const std::function<void(CVectorSurface&)>& draw, std::string& bytes) {
    bytes.clear();
    cairo_surface_t* surface = nullptr;
    // PDF pages count in points; the SVG counts in millimetres itself, so
    // that its coordinates are the paper's.
    double unitsPerMm = 1.0;
    if (format == PageFormat::pdf) {
        unitsPerMm = kPointsPerMm;
        surface = cairo_pdf_surface_create_for_stream(Append, &bytes, widthMm * unitsPerMm,
                                                      heightMm * unitsPerMm);
    } else {
        surface = cairo_svg_surface_create_for_stream(Append, &bytes, widthMm, heightMm);
        cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_MM);
    }
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, unitsPerMm, unitsPerMm);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    CCairoSurface page(cr);
    draw(page);
    bool good = page.IsGood();
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Finishing writes out what is still pending through Append, so bytes is complete, and a write
    // error known, only after this.
    cairo_surface_finish(surface);
    good = good && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return good;
}
