/*
 * Supplies the steps the dimension commands share: picking a line or curve to measure, previewing
 * the dimension under the pointer, and adding it as a numbered block with a reference. The
 * placement object holds the typed text and a build callback, and runs both the preview and the
 * final dimension through that callback, so what is added matches what the same point would show.
 */
#include "commands/DimensionSteps.h"

#include "commands/RubberBand.h"
#include "display/Preview.h"
#include "drawing/dimension/DimensionEntities.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/AnonymousBlockName.h"
#include "geometry/Geometry.h"
#include "resources/StringTable.h"

// The input's text handler captures this object, which is why it cannot be copied and why the
// destructor must take the handler away.
CDimensionPlacement::CDimensionPlacement(CCommandContext& context, const CDimensionStyle& style,
                                         Build build)
    : m_context(context), m_style(style), m_build(std::move(build)), m_group(context.Preview()) {
    // A typed line that is no point is the text; the request goes on.
    m_context.Input().takeText = [this](const CString& text) {
        m_text.typed = text;
        m_context.Tell(CString::Formatted(LoadString(IDS_DIM_TEXT_TAKEN), text));
        return false;
    };
}

CDimensionPlacement::~CDimensionPlacement() {
    m_group.ErasePass();
    m_context.Input().takeText = nullptr;
}

// Replaces the group's entities, so the old picture must have been erased beforehand; Place does
// that on each pass.
void CDimensionPlacement::Show(const CPoint2D& at) {
    CKorvexCADDoc* doc = m_context.Document();
    CEntityList& entities = m_group.Entities();
    entities.DeleteAll();
    AppendDimensionEntities(m_build(at, m_text), doc->m_settings,
                            DimensionTextStyle(*doc, m_style.textStyle), entities);
    m_group.DrawPass();
}

// Text typed during the wait shows from the next pen move on, and counts for the accepted point
// even without one, since m_text is read at each build.
bool CDimensionPlacement::Place(const CPoint2D& base, unsigned prompt, unsigned help) {
    for (;;) {
        CPoint2D p;
        const InputState state = m_context.Input().GetPoint(base, base, p, prompt, help, NoDefault);
        m_group.ErasePass();
        if (state == PenDown) {
            Show(p);
            continue;
        }
        if (state == Outside)
            continue;
        if (state != Accepted)
            return false;
        const CDimensionPicture picture = m_build(p, m_text);
        // An accepted point that yields no dimension is not an end: the user is asked again.
        if (picture.IsEmpty())
            continue;
        AddDimension(m_context, picture, m_style);
        return true;
    }
}

void AddDimension(CCommandContext& context, const CDimensionPicture& picture,
                  const CDimensionStyle& style) {
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CEntityList entities(true);
    AppendDimensionEntities(picture, doc->m_settings, DimensionTextStyle(*doc, style.textStyle),
                            entities);
    // Numbering starts from 1 on each call; no count is kept between dimensions.
    int counter = 1;
    AddCreatedEntity(context,
                     DefineNumberedBlock(*doc, CString(kDimensionBlockPrefix), entities, counter));
}

// The result has a null entity when nothing was hit or the hit does not fit: a line of zero
// length, which has no direction, or an arc or ellipse whose ratio is not 1. The entity pointer is
// the document's own, so it is good only while that entity exists.
CPickedCurve PickCurve(CCommandContext& context, const CPoint2D& at) {
    CPickedCurve picked;
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return picked;
    CPoint2D nearest;
    const CEntity* e = doc->PickEntity(at, nearest, context.Input().PickRadius());
    if (!e)
        return picked;
    if (const CLineEntity* line = e->AsLine()) {
        if (line->start == line->end)
            return picked;
        picked.entity = e;
        picked.isLine = true;
        picked.start = line->start;
        picked.end = line->end;
    } else if (const CArcEntity* arc = e->AsArc(); arc && arc->ratio == 1) {
        picked.entity = e;
        picked.centre = arc->centre;
        picked.radius = arc->radius;
        // The angles of a turned circular arc are from its own axis.
        picked.startAngle = arc->startAngle + arc->rotation;
        // The sums are not wrapped to one turn: a start of 6 radians with a rotation of 1 gives 7,
        // which is more than kTwoPi.
        picked.endAngle = arc->endAngle + arc->rotation;
    } else if (const CEllipseEntity* circle = e->AsCircle(); circle && circle->ratio == 1) {
        picked.entity = e;
        picked.centre = circle->centre;
        picked.radius = circle->radius;
        // The start angle keeps its initial 0, so the circle runs from 0 to a full turn.
        picked.endAngle = kTwoPi;
        picked.whole = true;
    }
    return picked;
}

// The accept callback sees only real picks, never a null entity, and out is written only when the
// result is true.
bool AskCurve(CCommandContext& context, unsigned prompt, unsigned help,
              const std::function<bool(const CPickedCurve&)>& accept, CPickedCurve& out) {
    for (;;) {
        CPoint2D p;
        if (context.Input().GetPointNoBase(p, prompt, help, NoDragUpdates) != Accepted)
            return false;
        // A tap on nothing that fits changes nothing and says nothing.
        const CPickedCurve picked = PickCurve(context, p);
        if (picked.entity && accept(picked)) {
            out = picked;
            return true;
        }
    }
}
