// List: what one entity is, its properties and the values of its geometry.
#include "commands/EditSupport.h"
#include "commands/EntityKindName.h"
#include "commands/InquiryCommands.h"
#include "commands/ShapeSupport.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EntityCurves.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "drawing/text/TextEntity.h"
#include "drawing/text/TextStyle.h"
#include "geometry/Geometry.h"
#include "geometry/Measure.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

#include <cmath>

namespace {

// Angles are held in radians and told in degrees: kPi / 2 is told as 90.
CString Degrees(double radians) {
    return ToldNumber(radians * 180.0 / kPi);
}

CString ColourOf(const CEntity& e) {
    // The two special values share the field with ordinary colour numbers, so they are sorted out
    // first; otherwise they would be told as plain numbers.
    if (e.colorIndex == kColorByLayer)
        return LoadString(IDS_LIST_BY_LAYER);
    if (e.colorIndex == kColorByBlock)
        return LoadString(IDS_LIST_BY_BLOCK);
    return CString::Formatted(CString("%d"), static_cast<int>(e.colorIndex));
}

CString LineweightOf(const CEntity& e) {
    // As with the colour, the special values must be caught before the rest is told as a measured
    // width.
    if (e.lineweight == kLineweightByLayer)
        return LoadString(IDS_LIST_BY_LAYER);
    if (e.lineweight == kLineweightByBlock)
        return LoadString(IDS_LIST_BY_BLOCK);
    if (e.lineweight == kLineweightDefault)
        return LoadString(IDS_LIST_DEFAULT);
    return ToldNumber(e.lineweight);
}

// Describes the entity by its type code; each case uses the matching As... call, whose result is
// dereferenced without a check. An empty string means there is nothing to tell, and RunListCommand
// then leaves out the second line.
CString Geometry(const CEntity& e) {
    // The arguments must match the placeholders of the string resource in number, order and kind.
    const auto f = [](unsigned id, auto... args) {
        return CString::Formatted(LoadString(id), args...);
    };
    switch (e.GetTypeCode()) {
    case kEntityLine: {
        const CLineEntity& l = *e.AsLine();
        double angle = AngleOf(l.start, l.end);
        // A negative angle is brought into the range of a full turn: a line from (0, 0) to (0, -5)
        // is told as 270 degrees instead of -90.
        if (angle < 0)
            angle += kTwoPi;
        return f(IDS_LIST_LINE, ToldNumber(l.start.x), ToldNumber(l.start.y), ToldNumber(l.end.x),
                 ToldNumber(l.end.y), ToldNumber(Distance(l.start, l.end)), Degrees(angle));
    }
    case kEntityEllipse: {
        const CEllipseEntity& c = *e.AsCircle();
        // The ratio may be negative, but a length and an area may not: radius 4 with ratio -0.5
        // gives a minor radius of 2 and an area of about 25.13.
        const double minor = c.radius * std::fabs(c.ratio);
        // Circles and ellipses share one type; only a ratio of exactly 1 is told as a circle, with
        // its circumference.
        if (c.ratio == 1.0)
            return f(IDS_LIST_CIRCLE, ToldNumber(c.centre.x), ToldNumber(c.centre.y),
                     ToldNumber(c.radius), ToldNumber(kTwoPi * c.radius),
                     ToldNumber(kPi * c.radius * c.radius));
        return f(IDS_LIST_ELLIPSE, ToldNumber(c.centre.x), ToldNumber(c.centre.y),
                 ToldNumber(c.radius), ToldNumber(minor), Degrees(c.rotation),
                 ToldNumber(kPi * c.radius * minor));
    }
    case kEntityArc:
    case kEntityEllipticalArc: {
        const CArcEntity& a = *e.AsArc();
        // The length is taken from the curve chain, since radius times angle would not hold for an
        // elliptical arc.
        CCurveChain chain;
        EntityChain(e, chain);
        return f(IDS_LIST_ARC, ToldNumber(a.centre.x), ToldNumber(a.centre.y), ToldNumber(a.radius),
                 Degrees(a.startAngle), Degrees(a.endAngle), ToldNumber(ChainLength(chain)));
    }
    case kEntityText: {
        const CTextEntity& t = *e.AsText();
        // A text may have no style; its name is then told as empty.
        return f(IDS_LIST_TEXT, t.text, ToldNumber(t.insertionPoint.x),
                 ToldNumber(t.insertionPoint.y), ToldNumber(t.height), Degrees(t.rotation),
                 t.style ? t.style->name : CString());
    }
    case kEntitySolid: {
        const CSolidEntity& s = *e.AsSolid();
        CString corners;
        for (const CPoint2D& c : s.corners) {
            // The separator goes in only once something has been written, so the list reads "0,0;
            // 2,0" without a leading or trailing one.
            if (!corners.IsEmpty())
                corners += CString("; ");
            corners += ToldNumber(c.x);
            corners += u',';
            corners += ToldNumber(c.y);
        }
        return f(IDS_LIST_SOLID, corners);
    }
    case kEntityInsert: {
        const CInsertEntity& i = *e.AsInsert();
        return f(IDS_LIST_INSERT, i.blockName, ToldNumber(i.insertionPoint.x),
                 ToldNumber(i.insertionPoint.y), ToldNumber(i.xScale), ToldNumber(i.yScale),
                 Degrees(i.rotation));
    }
    default: {
        CCurveChain chain;
        // Other kinds are told as polylines if they have a curve chain; those without one have no
        // values to tell.
        if (!EntityChain(e, chain))
            return CString();
        // The sign of the area depends on the direction in which the chain runs, so only its size
        // is told, and only for a closed chain.
        const CString shape = chain.closed ? f(IDS_LIST_POLYLINE_CLOSED,
                                               ToldNumber(std::fabs(SignedChainArea(chain))))
                                           : LoadString(IDS_LIST_POLYLINE_OPEN);
        return f(IDS_LIST_POLYLINE, static_cast<int>(chain.pieces.size()), shape,
                 ToldNumber(ChainLength(chain)));
    }
    }
}

} // namespace

void RunListCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_INQUIRY_LIST);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CPicked picked;
    if (PickOneEntity(context, IDS_LIST_SELECT, picked.entity, picked.at) != Accepted)
        return;
    // The entity is dereferenced only after PickOneEntity has answered Accepted.
    const CEntity& e = *picked.entity;
    // The layer and the linetype may be null, in which case an empty name takes their place in the
    // text.
    const CString head =
        CString::Formatted(LoadString(IDS_LIST_HEAD), LoadString(EntityKindName(e)),
                           e.layer ? e.layer->name : CString(), ColourOf(e),
                           e.linetype ? e.linetype->name : CString(), LineweightOf(e));
    TellResult(context, head);
    const CString values = Geometry(e);
    if (!values.IsEmpty())
        TellResult(context, values);
}
