/*
 * Turns a caller's drawing calls into a single PDF or SVG page and passes the finished bytes to a
 * callback. DrawCairoPage opens a cairo stream surface, scales it to millimetres and hands the
 * draw callback a CCairoSurface. That class queues path pieces and replays them to cairo in
 * batches, with m_stroked marking how much of the queue awaits a stroke. The batch must be flushed
 * before the page is shown, and the surface finished before its status is final, because cairo may
 * still be writing through Append until then.
 */
#include "qt/CairoPage.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cstddef>
#include <vector>

namespace {
// An inch is 72 points or 25.4 mm, so a width of 254 mm becomes 720 points.
constexpr double kPointsPerMm = 72.0 / 25.4;
// cairo draws no stroke of width 0; this is below any printer's dot, which
// draws it as its thinnest line.
constexpr double kThinnestMm = 0.01;

// cairo spends far more on each stroke than on each piece of a path, so
// strokes of the same pen that follow one another go out as one path; the
// pieces wait here until the pen changes, a fill comes or the page ends.
class CCairoSurface : public CVectorSurface {
public:
    // The context is borrowed: the destructor flushes into it but does not release it.
    explicit CCairoSurface(cairo_t* cr) : m_cr(cr) {}
    ~CCairoSurface() override { Flush(); }

    void SetPen(COLORREF color, double widthMm) override {
        // Replacing the width before comparing makes widths 0 and 0.01 the same pen, so switching
        // between them does not break a batch.
        const double width = widthMm > 0 ? widthMm : kThinnestMm;
        if (m_penSet && color == m_color && width == m_width)
            return;
        // The queued strokes belong to the old pen and must reach cairo before its colour and
        // width change.
        Flush();
        m_penSet = true;
        m_color = color;
        m_width = width;
        cairo_set_source_rgb(m_cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                             GetBValue(color) / 255.0);
        cairo_set_line_width(m_cr, width);
    }
    void MoveTo(double x, double y) override { Add(Op::move, x, y); }
    void LineTo(double x, double y) override { Add(Op::line, x, y); }
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override {
        // A curve takes three consecutive pieces, which Emit reads back as one.
        Add(Op::curve, x1, y1);
        m_ops.push_back({Op::curve, x2, y2});
        m_ops.push_back({Op::curve, x3, y3});
    }
    void ClosePath() override { Add(Op::close, 0, 0); }
    // Only marks the queue. Two rounds of MoveTo, LineTo, StrokePath leave m_stroked at 4, and one
    // cairo_stroke later draws both lines.
    void StrokePath() override { m_stroked = m_ops.size(); }
    void FillPath() override {
        // Earlier strokes go out first so the fill lands above them. Afterwards m_stroked is 0,
        // and what remains is exactly the path to fill, in the pen's colour.
        StrokeWaiting();
        Emit(m_stroked, m_ops.size());
        cairo_fill(m_cr);
        m_ops.clear();
        m_stroked = 0;
    }
    bool IsGood() const override { return cairo_status(m_cr) == CAIRO_STATUS_SUCCESS; }
    // Pieces added since the last StrokePath are dropped without being drawn.
    void Flush() {
        StrokeWaiting();
        m_ops.clear();
        m_stroked = 0;
    }

private:
    enum class Op : unsigned char { move, line, curve, close };
    struct Piece {
        Op op;
        double x, y;
    };
    void Add(Op op, double x, double y) { m_ops.push_back({op, x, y}); }
    void StrokeWaiting() {
        if (m_stroked == 0)
            return;
        Emit(0, m_stroked);
        cairo_stroke(m_cr);
        // A path still being built may follow the stroked pieces; it moves to the front of the
        // queue.
        m_ops.erase(m_ops.begin(), m_ops.begin() + static_cast<std::ptrdiff_t>(m_stroked));
        m_stroked = 0;
    }
    void Emit(size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const Piece& p = m_ops[i];
            switch (p.op) {
            case Op::move:
                cairo_move_to(m_cr, p.x, p.y);
                break;
            case Op::line:
                cairo_line_to(m_cr, p.x, p.y);
                break;
            case Op::curve:
                cairo_curve_to(m_cr, p.x, p.y, m_ops[i + 1].x, m_ops[i + 1].y, m_ops[i + 2].x,
                               m_ops[i + 2].y);
                // Skips the two extra curve pieces; the loop's own increment passes the first.
                i += 2;
                break;
            case Op::close:
                cairo_close_path(m_cr);
                break;
            }
        }
    }

    cairo_t* m_cr;
    std::vector<Piece> m_ops;
    size_t m_stroked = 0; // the pieces before this wait for their stroke
    bool m_penSet = false;
    COLORREF m_color = 0;
    double m_width = 0;
};

using Put = std::function<void(const char*, std::size_t)>;

// An exception must not unwind through cairo's C code, so it becomes a write error that makes
// DrawCairoPage return false.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    try {
        (*static_cast<const Put*>(closure))(reinterpret_cast<const char*>(data), length);
    } catch (...) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

bool DrawCairoPage(PageFormat format, double widthMm, double heightMm,
                   const std::function<void(CVectorSurface&)>& draw, std::string& bytes) {
    // On failure, bytes may hold the part of the file already written.
    bytes.clear();
    return DrawCairoPage(
        format, widthMm, heightMm, draw,
        [&bytes](const char* data, std::size_t size) { bytes.append(data, size); });
}

bool DrawCairoPage(PageFormat format, double widthMm, double heightMm,
                   const std::function<void(CVectorSurface&)>& draw, const Put& put) {
    const void* closure = &put;
    cairo_surface_t* surface = nullptr;
    // PDF pages count in points; the SVG counts in millimetres itself, so
    // that its coordinates are the paper's.
    double unitsPerMm = 1.0;
    if (format == PageFormat::pdf) {
        unitsPerMm = kPointsPerMm;
        surface = cairo_pdf_surface_create_for_stream(Append, const_cast<void*>(closure),
                                                      widthMm * unitsPerMm, heightMm * unitsPerMm);
    } else {
        surface = cairo_svg_surface_create_for_stream(Append, const_cast<void*>(closure), widthMm,
                                                      heightMm);
        cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_MM);
    }
    cairo_t* cr = cairo_create(surface);
    // From here on coordinates and line widths are in millimetres for both formats.
    cairo_scale(cr, unitsPerMm, unitsPerMm);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    CCairoSurface page(cr);
    draw(page);
    // The destructor of page runs after cairo_destroy, so the queue has to be emptied here while
    // cr is alive.
    page.Flush();
    bool good = page.IsGood();
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    // Finishing writes the end of the file through Append, so a late write failure shows only in
    // this status.
    good = good && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return good;
}
