/*
 * Turns a dimension's plain geometry into heap-allocated entities and wraps such entities in a
 * numbered block. The style lookup gives a text style that can be passed to the append step, which
 * adds lines, arcs, arrowheads and texts to a list. Such a list can then become a block
 * definition, with one reference to it handed back to the caller.
 */
#include "drawing/dimension/DimensionEntities.h"

#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/text/TextEntity.h"
#include "geometry/Box2D.h"

#include <cmath>
#include <utility>

namespace {

// Where the text's ink runs along its base line, from its insertion point:
// the middle and the right end; both 0 for a text that shows nothing.
std::pair<double, double> InkAlong(CTextEntity& t) {
    // The text is measured at the origin and unrotated, so the box's x values are distances along
    // the base line; its real place and angle are then put back.
    const CPoint2D at = t.insertionPoint;
    const double rotation = t.rotation;
    t.insertionPoint = CPoint2D(0, 0);
    t.rotation = 0;
    const CBox2D box = t.GetExtents();
    t.insertionPoint = at;
    t.rotation = rotation;
    if (box.IsEmpty() || !box.IsFinite())
        return {0, 0};
    return {(box.minX + box.maxX) / 2, box.maxX};
}

} // namespace

void AppendDimensionEntities(const CDimensionPicture& picture, const CDrawingSettings& settings,
                             CTextStyle* style, CEntityList& into) {
    for (const CDimensionLine& line : picture.lines)
        into.AddTail(new CLineEntity(settings, line.start, line.end));
    for (const CDimensionArc& arc : picture.arcs)
        into.AddTail(new CArcEntity(settings, arc.centre, arc.radius, arc.start, arc.end));
    for (const auto& arrow : picture.arrows) {
        // A solid takes four corners, so the arrow's third point is given twice.
        const CPoint2D corners[4] = {arrow[0], arrow[1], arrow[2], arrow[2]};
        into.AddTail(new CSolidEntity(settings, corners));
    }
    // The style goes into a copy, so the caller's settings keep their own current text style.
    CDrawingSettings styled = settings;
    if (style)
        styled.currentTextStyle = style;
    for (const CDimensionText& t : picture.texts) {
        auto* text = new CTextEntity(t.at, t.height, t.angle, 1.0, 0.0, t.text, styled);
        if (text->style)
            text->widthFactor = text->style->widthFactor;
        if (t.align != CDimensionText::kLeft) {
            // The text is built as if left-aligned, then moved back along its own direction. With
            // ink from 0 to 10 at angle 0, a centred text shifts 5 to the left and a right-aligned
            // one 10.
            const auto [middle, right] = InkAlong(*text);
            const double back = t.align == CDimensionText::kCentre ? middle : right;
            text->insertionPoint =
                t.at - CPoint2D(std::cos(t.angle) * back, std::sin(t.angle) * back);
        }
        into.AddTail(text);
    }
}

CTextStyle* DimensionTextStyle(const CKorvexCADDoc& doc, const CString& name) {
    if (!name.IsEmpty())
        if (CTextStyle* style = doc.m_textStyles.Find(name))
            return style;
    return doc.m_settings.currentTextStyle;
}

CInsertEntity* DefineNumberedBlock(CKorvexCADDoc& doc, const CString& prefix,
                                   const CEntityList& entities, int& counter) {
    const CString name = doc.MakeUniqueBlockName(prefix, counter);
    const CBlockDef* def = nullptr;
    // def is set inside the callback and used after it, so ChangeTable has to run the callback
    // before it returns.
    doc.ChangeTable(DocTable::blocks, [&] {
        def = doc.m_blocks.CreateBlock(name, entities, CPoint2D(0, 0), CPoint2D(0, 0));
    });
    auto* ref = new CInsertEntity(doc.m_settings, name, CPoint2D(0, 0), 1, 1, 0);
    // The list is a non-owning one: an owning list would destroy ref on leaving, and ref is what
    // the caller receives.
    CEntityList one(false);
    one.AddTail(ref);
    CKorvexCADDoc::RedefineReferences(one, *def);
    return ref;
}
