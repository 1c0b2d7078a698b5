#pragma once

#include "core/String.h"
#include "drawing/model/Entity.h"
#include "geometry/Box2D.h"

#include <cstdint>
#include <vector>

class CTextStyle;

constexpr std::uint8_t kTextBackwards = 0x02;
constexpr std::uint8_t kTextUpsideDown = 0x04;

// Single-line text, broken into lines by line feeds, drawn with the stroke font
// of its style. Each stroke is drawn and picked through a temporary line or arc
// entity, so text shares their pens, colours and selection handling.
class CTextEntity : public CEntity {
public:
    // A stroke of the laid-out text in world units: a segment, or an
    // elliptical arc in the arc entity's terms.
    struct Stroke {
        bool isArc = false;
        CPoint2D start, end;
        CPoint2D centre;
        double radius = 0, ratio = 1, rotation = 0, startAngle = 0, endAngle = 0;
    };

    CTextEntity() = default;
    // The Text command's text: properties and style from the current settings.
    CTextEntity(const CPoint2D& insertionPoint, double height, double rotation, double widthFactor,
                double obliqueAngle, const CString& text, const CDrawingSettings& settings);

    int ApplyCurrentProperties(const CDrawingSettings& settings) override;
    void CopyProperties(const CEntity& other) override;
    CEntity& CopyFrom(const CEntity& other) override;
    void Translate(const CPoint2D& v) override;
    void Transform(const CTransform2D& t) override;
    void Rotate(const CRotation2D& r) override;
    int GetTypeCode() const override { return kEntityText; }
    int WriteDxf(CArchive& ar) const override;
    bool HasFiniteValues() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    void Draw(CRenderContext& rc) override;
    double NearestPoint(const CPoint2D& p, CPoint2D& out) const override;
    double NearestSnapPoint(const CPoint2D& p, CPoint2D& out) const override;
    void OfferSnapPoints(CSnapSearch& s) const override;
    // Of the glyph strokes after layout; the snap box adds the insertion point.
    CBox2D GetExtents() const override;
    CBox2D GetSnapExtents() const override;
    CBox2D PixelBox() const override { return CBox2D(); }
    // Both from one layout.
    void GetBoxes(CBox2D& extents, CBox2D& snap) const override;

    const CTextEntity* AsText() const override { return this; }
    CTextEntity* AsText() override { return this; }

    // Takes the laid-out text glyph by glyph: before the strokes of a glyph,
    // WantsGlyph with a world box that holds them all (when AsksForGlyphs), and
    // only if that says yes its strokes, one at a time, in text order.
    class StrokeVisitor {
    public:
        virtual ~StrokeVisitor() = default;
        virtual bool AsksForGlyphs() const { return false; }
        virtual bool WantsGlyph(const CBox2D& /*box*/) { return true; }
        // True takes, in place of the glyphs' strokes, one segment a line of
        // text: the midline of the box of its glyphs.
        virtual bool AsksForMidlines() const { return false; }
        virtual void Visit(const Stroke& stroke) = 0;
    };
    // Lays the text out as it goes, keeping none of it, so that a long text
    // costs time in proportion to its length and no memory. Loads the style's
    // font.
    void VisitStrokes(StrokeVisitor& visitor) const;
    // Every stroke of every glyph, in text order.
    std::vector<Stroke> Layout() const;
    // One stroke as Draw draws it, with the pass's pen and linetype.
    static void DrawStroke(CRenderContext& rc, const Stroke& s);

    CPoint2D insertionPoint;
    double height = 0.0;
    double widthFactor = 1.0;
    double rotation = 0.0;
    double obliqueAngle = 0.0;
    std::uint8_t generationFlags = 0;
    CTextStyle* style = nullptr;
    CString text;
};
