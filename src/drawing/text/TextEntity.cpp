/*
 * Lays out a string with the glyphs of its style's stroke font and serves drawing, picking and
 * extents from that one layout. VisitStrokes walks the characters, keeps a pen in font units,
 * places strokes in world units and hands them to a visitor; drawing, nearest-point search,
 * extents and Layout differ in the visitor they pass. Height, width factor, slant and rotation act
 * together through their signs, so Transform has to rebuild them by the sign rules that
 * VisitStrokes lays out with. The style is a borrowed pointer, written to files as an ordinal.
 */
#include "drawing/text/TextEntity.h"

#include "core/Archive.h"
#include "core/Exceptions.h"
#include "drawing/document/DrawingFileOrdinals.h"
#include "drawing/document/DrawingSettings.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EntityArchive.h"
#include "drawing/model/EntityDrawing.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/SnapSearch.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Linetype.h"
#include "drawing/text/TextStyle.h"
#include "geometry/Geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace {

// pi / 8 from the truncated constants: the step of a slanted arc's chain.
constexpr double kSlantedArcStep = 0.39269908169872375;
// The single-precision pi the mirrored arc angles are taken from.
constexpr double kFontPi = static_cast<double>(3.1415927f);
// Far beyond any arc of a real glyph (a full turn takes 16 pieces).
constexpr int kMaxArcPieces = 1024;

// The style of a file ordinal: from the reader's ordinals, or, for a list read
// on its own, from the fileIndex fields of the archive's document.
CTextStyle* StyleOfOrdinal(const CArchive& ar, std::int32_t ordinal) {
    // A negative ordinal is an invalid argument; one past the end, or on an empty slot, is
    // reported as a bad archive.
    if (ordinal < 0)
        throw CInvalidArgException();
    const CDrawingFileOrdinals* ordinals = CDrawingFileOrdinals::Of(ar);
    // Declared outside the if because ordinals may point at it until the return.
    CDrawingFileOrdinals own;
    if (!ordinals) {
        if (const auto* doc = static_cast<const CKorvexCADDoc*>(ar.m_pDocument))
            own = CDrawingFileOrdinals::FromDocument(*doc);
        ordinals = &own;
    }
    const std::vector<CTextStyle*>& styles = ordinals->styles;
    if (static_cast<size_t>(ordinal) >= styles.size() || !styles[ordinal])
        throw CArchiveException(CArchiveException::badClass);
    return styles[ordinal];
}

CLineEntity LineOf(const CTextEntity::Stroke& s) {
    CLineEntity line;
    line.start = s.start;
    line.end = s.end;
    return line;
}

// NormalizeArc comes last because it needs the angles set before it; VisitStrokes can hand over
// negative ones, such as -pi/2 to 0 for an upside-down quarter.
CArcEntity ArcOf(const CTextEntity::Stroke& s) {
    CArcEntity arc;
    arc.centre = s.centre;
    arc.radius = s.radius;
    arc.ratio = s.ratio;
    arc.rotation = s.rotation;
    arc.startAngle = s.startAngle;
    arc.endAngle = s.endAngle;
    arc.NormalizeArc();
    return arc;
}

} // namespace

CTextEntity::CTextEntity(const CPoint2D& insertionPoint_, double height_, double rotation_,
                         double widthFactor_, double obliqueAngle_, const CString& text_,
                         const CDrawingSettings& settings)
    : CEntity(settings), insertionPoint(insertionPoint_), height(height_),
      widthFactor(widthFactor_), rotation(rotation_), obliqueAngle(obliqueAngle_),
      style(settings.currentTextStyle), text(text_) {
    // The style's flags are copied into the text, which therefore stays mirrored even if the
    // style's own flags are cleared later.
    if (style) {
        if (style->upsideDown)
            generationFlags |= kTextUpsideDown;
        if (style->backwards)
            generationFlags |= kTextBackwards;
    }
}

int CTextEntity::ApplyCurrentProperties(const CDrawingSettings& settings) {
    CEntity::ApplyCurrentProperties(settings);
    style = settings.currentTextStyle;
    // A style height of 0 leaves the height to the text, which keeps its own.
    if (style && style->height != 0.0)
        height = style->height;
    return 1;
}

void CTextEntity::CopyProperties(const CEntity& other) {
    CEntity::CopyProperties(other);
    // Another kind of entity gives only the common properties. Text, position, width factor and
    // generation flags are not taken over.
    if (const CTextEntity* t = other.AsText()) {
        style = t->style;
        rotation = t->rotation;
        obliqueAngle = t->obliqueAngle;
        height = t->height;
    }
}

// Leaves this text untouched when other is not a text. Both texts then share one style object.
CEntity& CTextEntity::CopyFrom(const CEntity& other) {
    if (const CTextEntity* t = other.AsText()) {
        CopyCommonFields(*t);
        insertionPoint = t->insertionPoint;
        height = t->height;
        widthFactor = t->widthFactor;
        rotation = t->rotation;
        obliqueAngle = t->obliqueAngle;
        generationFlags = t->generationFlags;
        style = t->style;
        text = t->text;
    }
    return *this;
}

void CTextEntity::Translate(const CPoint2D& v) {
    insertionPoint += v;
}

void CTextEntity::Rotate(const CRotation2D& r) {
    r.Apply(insertionPoint);
    rotation += r.angle;
}

void CTextEntity::Transform(const CTransform2D& t) {
    // The slant changes sign for a negative height and again for a negative width, as in
    // VisitStrokes, so two negatives cancel.
    double slant = obliqueAngle;
    if (height < 0)
        slant = -slant;
    if (widthFactor < 0)
        slant = -slant;
    // The glyph's up and right vectors carry height, slant and width through
    // any scaling, mirrors included.
    CPoint2D up(height * std::tan(slant), height);
    CPoint2D right(widthFactor * std::fabs(height), 0.0);
    const CRotation2D turn(0.0, 0.0, rotation);
    turn.Apply(up);
    turn.Apply(right);
    // The vectors are directions and take only the scale factors; the insertion point takes the
    // whole of t at the end.
    const CTransform2D scale(t.sx, t.sy);
    scale.Apply(up);
    scale.Apply(right);

    // A mirror ends up in rotation and height, not in a negative width. Upright text of height 2
    // and width 1 with sx = -1 has right (-2, 0), so rotation becomes pi; turned back, right is
    // (2, 0) and up is (0, -2), giving height -2 and width 1.
    rotation = SafeAtan2(right.y, right.x);
    const CRotation2D back(0.0, 0.0, -rotation);
    back.Apply(up);
    back.Apply(right);

    height = up.y;
    // Inverts the building of up: a glyph without slant has upAngle pi/2, or -pi/2 when the height
    // is negative, and both give 0.
    const double upAngle = SafeAtan2(up.y, up.x);
    obliqueAngle = height < 0 ? upAngle + kHalfPi : kHalfPi - upAngle;
    // Width is relative to the new height: height 2 and width 1 stretched by sx = 2 give right.x =
    // 4 and a width of 4 / 2 = 2.
    widthFactor = right.x / std::fabs(height);
    t.Apply(insertionPoint);
}

namespace {

// The font-unit box of every stroke of a glyph, arcs by their whole circles;
// empty when it has none, everything when a number of it is no number.
CBox2D GlyphBox(const CGlyph& g) {
    CBox2D box;
    bool numbers = true;
    auto extend = [&](double x, double y) {
        // NaN is noted apart from the box, since comparisons with it are false and the box alone
        // might not show it. One such number makes the result unbounded, so the glyph is not
        // culled by bounds that miss a stroke.
        numbers = numbers && !std::isnan(x) && !std::isnan(y);
        box.Extend(x, y);
    };
    for (const CGlyphLine& l : g.lines) {
        extend(l.x1, l.y1);
        extend(l.x2, l.y2);
    }
    for (const CGlyphArc& a : g.arcs) {
        // The absolute value keeps the two corners in order for a negative radius.
        const double r = std::fabs(static_cast<double>(a.r));
        extend(a.cx - r, a.cy - r);
        extend(a.cx + r, a.cy + r);
    }
    return numbers ? box : CBox2D(-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL);
}

// Far above the rounding of placing a point, far below a pixel.
constexpr double kPlacementSlack = 1e-9;

} // namespace

// Walks the text once, moving penX along the line and origin from line to line. The place lambda
// reads both when called, so they must be up to date before anything of a glyph is placed.
void CTextEntity::VisitStrokes(StrokeVisitor& visitor) const {
    if (style)
        style->LoadFont(); // so that the first line feed already uses the font's spacing

    // Text and style flags are joined by or, so a text flag cannot cancel the style's.
    const bool upsideDown = (generationFlags & kTextUpsideDown) || (style && style->upsideDown);
    const bool backwards = (generationFlags & kTextBackwards) || (style && style->backwards);
    const double sy = upsideDown ? -height : height;
    const double sx = backwards ? -widthFactor : widthFactor;
    // The x direction scales by the absolute height, so a negative height mirrors the glyphs in y
    // only.
    const double absHeight = std::fabs(height);
    double slant = obliqueAngle;
    if (sy < 0)
        slant = -slant;
    if (sx < 0)
        slant = -slant;
    const double tanSlant = std::tan(slant);
    const double cosR = std::cos(rotation), sinR = std::sin(rotation);
    const double lineSpacing = style ? style->lineSpacing : kDefaultLineSpacing;
    const double downAngle = rotation - kHalfPi;
    const bool asks = visitor.AsksForGlyphs();

    double penX = 0.0;
    CPoint2D origin = insertionPoint;
    // Scales, then slants, then rotates, then shifts. With height 2, width 1, no slant or
    // rotation, origin (10, 5) and pen 0.5, the font point (0.25, 1) gives X = 0.75 * 2 = 1.5 and
    // Y = 2, so it lands on (11.5, 7).
    auto place = [&](double x, double y) {
        double X = (x + penX) * sx * absHeight;
        const double Y = y * sy;
        X += Y * tanSlant;
        return CPoint2D(origin.x + X * cosR - Y * sinR, origin.y + X * sinR + Y * cosR);
    };
    // The placing is affine, so the corners of the glyph's box bound where its
    // strokes go; a box that is no number at all holds everything.
    auto placedBox = [&](const CBox2D& font) {
        // A glyph without strokes, such as a blank, keeps its empty box.
        if (font.IsEmpty())
            return font;
        CBox2D box;
        box.Extend(place(font.minX, font.minY));
        box.Extend(place(font.maxX, font.minY));
        box.Extend(place(font.minX, font.maxY));
        box.Extend(place(font.maxX, font.maxY));
        // The margin grows with the coordinates, as their rounding does: at 1e6 it is 0.001.
        // DBL_MIN keeps it above zero when all corners lie at the origin.
        const double size = std::max(
            {std::fabs(box.minX), std::fabs(box.maxX), std::fabs(box.minY), std::fabs(box.maxY)});
        if (!box.IsFinite() || !std::isfinite(size))
            return CBox2D(-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL);
        return box.Inflated(size * kPlacementSlack + DBL_MIN);
    };

    const bool midlines = visitor.AsksForMidlines();
    CBox2D lineBox; // of the glyphs on the line, in font units from its start
    // lineBox already counts from the line's start while place adds penX, so penX is taken off
    // first: a left edge of 0.1 with the pen at 3 goes in as -2.9. An unbounded glyph box leaves
    // the line without a midline.
    auto endLine = [&] {
        if (lineBox.IsFinite()) {
            const double mid = (lineBox.minY + lineBox.maxY) / 2;
            Stroke s;
            s.start = place(lineBox.minX - penX, mid);
            s.end = place(lineBox.maxX - penX, mid);
            if (IsFinite(s.start) && IsFinite(s.end))
                visitor.Visit(s);
        }
        lineBox = CBox2D();
    };

    // Goes by UTF-16 units, so a character outside the basic plane is looked up as two codes.
    for (char16_t c : text.view()) {
        if (c == u'\n') {
            // Must run before origin moves on, or the midline would land on the next line.
            if (midlines)
                endLine();
            penX = 0.0;
            // The step keeps the sign of sy, so upside-down text puts its next line above. With
            // height 2, spacing 1.5 and rotation 0, the origin drops by 3.
            const double step = lineSpacing * sy;
            origin.x += step * std::cos(downAngle);
            origin.y += step * std::sin(downAngle);
            continue;
        }
        const CGlyph* g = style ? style->GetGlyph(c) : nullptr;
        // Without a style, or with neither the glyph nor its '?' substitute, the character takes
        // no room.
        if (!g)
            continue;
        if (midlines) {
            const CBox2D box = GlyphBox(*g);
            if (!box.IsEmpty())
                lineBox.Extend(CBox2D(box.minX + penX, box.minY, box.maxX + penX, box.maxY));
            // In this mode the glyph goes only into the line's box: WantsGlyph is not asked and no
            // stroke is visited.
            penX += g->advance;
            continue;
        }
        if (asks && !visitor.WantsGlyph(placedBox(GlyphBox(*g)))) {
            // A refused glyph still moves the pen, or the ones after it would shift left.
            penX += g->advance;
            continue;
        }
        for (const CGlyphLine& l : g->lines) {
            Stroke s;
            s.start = place(l.x1, l.y1);
            s.end = place(l.x2, l.y2);
            visitor.Visit(s);
        }
        for (const CGlyphArc& a : g->arcs) {
            const double cx = a.cx, cy = a.cy, r = a.r;
            const double a0 = a.startAngle, a1 = a.endAngle;
            // A slanted circle is no ellipse the arc entity can draw, and a zero
            // width would squash one to nothing: both go as a chain of pieces.
            if (obliqueAngle != 0.0 || widthFactor == 0.0) {
                // With a NaN or infinite angle the chain below could not end at a1 and would run
                // to the piece limit.
                if (!std::isfinite(a0) || !std::isfinite(a1))
                    continue;
                CPoint2D from = place(cx + r * std::cos(a0), cy + r * std::sin(a0));
                // A damaged font's arc of many turns must not stall drawing.
                int pieces = 0;
                for (double t = a0; pieces < kMaxArcPieces; ++pieces) {
                    // Setting t to a1 exactly is what lets the equality test end the loop. An arc
                    // from 0 to 1 gives pieces ending at about 0.393, 0.785 and 1.
                    t += kSlantedArcStep;
                    if (t >= a1)
                        t = a1;
                    Stroke s;
                    s.start = from;
                    s.end = place(cx + r * std::cos(t), cy + r * std::sin(t));
                    visitor.Visit(s);
                    from = s.end;
                    if (t == a1)
                        break;
                }
                continue;
            }
            Stroke s;
            s.isArc = true;
            s.centre = place(cx, cy);
            // The radius is the half-axis along the text and radius * ratio the one across it. For
            // r = 0.5, width 2 and height 3 they are 3 and 1.5. The zero width that would break
            // the division took the branch above.
            s.radius = r * std::fabs(widthFactor) * absHeight;
            s.ratio = 1.0 / std::fabs(widthFactor);
            s.rotation = rotation;
            double start = a0, end = a1;
            // Mirroring in y negates the angles; the ends swap so that the arc still runs
            // counter-clockwise. 0 to pi/2 becomes -pi/2 to 0.
            if (sy < 0) {
                const double s0 = -end, s1 = -start;
                start = s0;
                end = s1;
            }
            // Mirroring in x takes each angle from pi, again with the ends swapped: 0 to pi/2
            // becomes pi/2 to pi.
            if (sx < 0) {
                const double s0 = kFontPi - end, s1 = kFontPi - start;
                start = s0;
                end = s1;
            }
            s.startAngle = start;
            s.endAngle = end;
            visitor.Visit(s);
        }
        penX += g->advance;
    }
    // The last line has no line feed to close it.
    if (midlines)
        endLine();
}

std::vector<CTextEntity::Stroke> CTextEntity::Layout() const {
    struct Collect : StrokeVisitor {
        std::vector<Stroke> strokes;
        void Visit(const Stroke& s) override { strokes.push_back(s); }
    } collect;
    VisitStrokes(collect);
    // A member of a local object is not moved by a plain return; without std::move the vector
    // would be copied.
    return std::move(collect.strokes);
}

void CTextEntity::DrawStroke(CRenderContext& rc, const Stroke& s) {
    if (s.isArc) {
        const CArcEntity arc = ArcOf(s);
        DrawDashedArc(rc, CArcShape{arc.centre, arc.radius, arc.ratio, arc.rotation},
                      arc.startAngle, arc.endAngle);
    } else {
        DrawDashedLine(rc, s.start, s.end);
    }
}

void CTextEntity::Draw(CRenderContext& rc) {
    CLinetype* previous = rc.drawLinetype;
    // Text never shows a dash pattern, but a selected text keeps its highlight.
    if (!rc.IsSelectionLinetype(previous))
        rc.drawLinetype = LinetypeContinuous();
    // Only the glyphs that meet what the pass can show are placed stroke by
    // stroke. A glyph that a single pixel holds, drawn solid, is that pixel
    // whichever of its lines draws it: one of them does (arcs draw otherwise
    // and go as they are).
    struct Drawing : StrokeVisitor {
        CRenderContext& rc;
        CRenderSink& sink;
        bool solid;
        bool onePixel = false, lineDrawn = false;
        bool low;
        // The midline limit is in pixels: if the sink answers 3 and a pixel is 0.5 units, text
        // lower than 1.5 units is drawn as midlines.
        Drawing(CRenderContext& rc_, double height)
            : rc(rc_), sink(rc_.Sink()), solid(DrawLinetype(rc_).Endless(LinetypeScale(rc_))),
              low(std::fabs(height) < sink.TextMidlinePixels() * rc_.unitsPerPixel) {}
        bool AsksForGlyphs() const override { return true; }
        bool AsksForMidlines() const override { return low; }
        bool WantsGlyph(const CBox2D& box) override {
            if (sink.ShowsNothingOf(box))
                return false;
            // Set anew for each glyph. It stays false in midline mode, where WantsGlyph is not
            // called, so all midlines get drawn.
            onePixel = solid && sink.OnePixelHolds(box);
            lineDrawn = false;
            return true;
        }
        void Visit(const Stroke& s) override {
            if (onePixel && !s.isArc) {
                if (lineDrawn)
                    return;
                lineDrawn = true;
            }
            DrawStroke(rc, s);
        }
    } drawing(rc, height);
    VisitStrokes(drawing);
    // The render context is shared by the pass, so the linetype is put back for whatever is drawn
    // next.
    rc.drawLinetype = previous;
}

// Returns DBL_MAX and leaves out untouched when no stroke is found, as for an empty text.
double CTextEntity::NearestPoint(const CPoint2D& p, CPoint2D& out) const {
    // A glyph wholly farther than the best so far cannot replace it.
    struct Nearest : StrokeVisitor {
        const CPoint2D& p;
        CPoint2D& out;
        double best = DBL_MAX;
        Nearest(const CPoint2D& p_, CPoint2D& out_) : p(p_), out(out_) {}
        bool AsksForGlyphs() const override { return true; }
        // Written as a negated comparison so that a NaN distance lets the glyph through.
        bool WantsGlyph(const CBox2D& box) override { return !(box.DistanceTo(p) > best); }
        void Visit(const Stroke& s) override {
            CPoint2D q;
            const double d = s.isArc ? ArcOf(s).NearestPoint(p, q) : LineOf(s).NearestPoint(p, q);
            // On a tie the earlier stroke stays, and a NaN distance never replaces the best.
            if (d < best) {
                best = d;
                out = q;
            }
        }
    } nearest(p, out);
    VisitStrokes(nearest);
    return nearest.best;
}

double CTextEntity::NearestSnapPoint(const CPoint2D& p, CPoint2D& out) const {
    out = insertionPoint;
    return Distance(p, insertionPoint);
}

void CTextEntity::OfferSnapPoints(CSnapSearch& s) const {
    if (s.Wants(kSnapInsertion))
        s.Offer(insertionPoint, kSnapInsertion);
}

// Reads in exactly the order Store writes. The style comes first, so a bad ordinal throws before
// any field is changed.
int CTextEntity::Load(CArchive& ar) {
    style = StyleOfOrdinal(ar, ar.ReadI32());
    insertionPoint = ReadPoint(ar);
    height = ar.ReadF64();
    widthFactor = ar.ReadF64();
    rotation = ar.ReadF64();
    obliqueAngle = ar.ReadF64();
    generationFlags = ar.ReadU8();
    text = ReadNameString(ar);
    return 1;
}

int CTextEntity::Store(CArchive& ar) {
    // The fileIndex must already match the style's place in the file's list. A text without style
    // writes 0 and so comes back with the first style.
    ar << static_cast<std::int32_t>(style ? style->fileIndex : 0);
    WritePoint(ar, insertionPoint);
    ar << height << widthFactor << rotation << obliqueAngle << generationFlags;
    WriteNameString(ar, text);
    return 1;
}

namespace {
bool HasFinitePlacement(const CTextEntity& t) {
    return IsFinite(t.insertionPoint) && std::isfinite(t.height) && std::isfinite(t.widthFactor) &&
           std::isfinite(t.rotation) && std::isfinite(t.obliqueAngle);
}
} // namespace

CBox2D CTextEntity::GetExtents() const {
    // With a NaN or infinite placement no stroke has a usable position, so the box stays empty and
    // the layout is skipped.
    if (!HasFinitePlacement(*this))
        return CBox2D();
    struct Extents : StrokeVisitor {
        CBox2D box;
        void Visit(const Stroke& s) override {
            if (s.isArc)
                box.Extend(ArcOf(s).GetExtents());
            else if (IsFinite(s.start) && IsFinite(s.end))
                box.Extend(CBox2D(s.start, s.end)); // as the line entity's
        }
    } extents;
    VisitStrokes(extents);
    return extents.box.IsFinite() ? extents.box : CBox2D();
}

CBox2D CTextEntity::GetSnapExtents() const {
    CBox2D extents, snap;
    GetBoxes(extents, snap);
    return snap;
}

// Snap starts from the finished extents, which saves a second layout. For a text without strokes
// it holds the insertion point alone.
void CTextEntity::GetBoxes(CBox2D& extents, CBox2D& snap) const {
    extents = GetExtents();
    snap = extents;
    if (HasFinitePlacement(*this))
        snap.Extend(insertionPoint);
}

bool CTextEntity::HasFiniteValues() const {
    return CEntity::HasFiniteValues() && IsFinite(insertionPoint) && std::isfinite(height) &&
           std::isfinite(widthFactor) && std::isfinite(rotation) && std::isfinite(obliqueAngle);
}
