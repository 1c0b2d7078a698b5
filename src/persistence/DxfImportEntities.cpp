/*
 * Turns the entity records of a DXF file into drawing entities and appends them to a model or
 * block list. ReadEntities takes records one at a time: Prepare builds the plain shapes and raw
 * properties from the record alone, then TakeRecord passes it to AddEntity, which resolves layer,
 * linetype and colour and ends in Finish or FinishMade. Records must be taken in file order,
 * because POLYLINE, VERTEX and SEQEND share m_polyline and m_vertices, and an INSERT leaves
 * m_inAttributes and m_cellOffsets for the ATTRIB records after it. A shape that a builder refuses
 * comes back as null and is counted in the report under its type.
 */
#include "persistence/DxfImporter.h"

#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EllipticalArcEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/text/TextEntity.h"
#include "geometry/Geometry.h"
#include "persistence/DxfPlane.h"
#include "persistence/DxfTextDecoding.h"

#include <cmath>
#include <type_traits>
#include <variant>

namespace kvx::dxfimport {

namespace {

// A curve c + u cos t + v sin t for t from a0 to a1 (a whole turn when whole),
// u and v its conjugate semi-diameters: an ellipse or arc of our own frame.
CEntity* MakeConic(const CPoint2D& c, const CPoint2D& u, const CPoint2D& v, double a0, double a1,
                   bool whole, bool asArc, CMadeEntity& out) {
    // The squared distance from the centre varies with cos 2t and sin 2t, and t0 is where it
    // peaks. So a is the long half axis, b the short one, and the ratio comes out at most 1 but
    // for rounding. With u = (1, 0) and v = (0, 2), t0 is pi/2, a is (0, 2), b is (-1, 0) and the
    // ratio 0.5.
    const double uv = u.x * v.x + u.y * v.y;
    const double uu = u.x * u.x + u.y * u.y, vv = v.x * v.x + v.y * v.y;
    const double t0 = 0.5 * std::atan2(2 * uv, uu - vv);
    const CPoint2D a(u.x * std::cos(t0) + v.x * std::sin(t0),
                     u.y * std::cos(t0) + v.y * std::sin(t0));
    const CPoint2D b(-u.x * std::sin(t0) + v.x * std::cos(t0),
                     -u.y * std::sin(t0) + v.y * std::cos(t0));
    const double ra = std::hypot(a.x, a.y), rb = std::hypot(b.x, b.y);
    // Written as a negated comparison so that a NaN length is refused along with zero.
    if (!(ra > 0) || !std::isfinite(ra) || !Finite(c))
        return nullptr;
    double ratio = rb / ra;
    double rotation = std::atan2(a.y, a.x);
    // A negative cross product means the parameter runs clockwise, as in a plane seen from behind.
    // The ends are then negated and swapped to describe the same points counterclockwise: 0 to 90
    // degrees becomes -90 to 0.
    const bool turned = a.x * b.y - a.y * b.x < 0;
    double s0 = a0 - t0, s1 = a1 - t0;
    if (turned) {
        s0 = -(a1 - t0);
        s1 = -(a0 - t0);
    }
    // A circle seen square keeps exactly its ratio, and its turn in its angles.
    const bool circle = std::fabs(ratio - 1) < 1e-12 && std::fabs(uv) <= 1e-12 * uu;
    if (circle) {
        ratio = 1;
        s0 += rotation;
        s1 += rotation;
        if (!turned && std::fabs(t0) < 1e-15)
            s0 = a0, s1 = a1;
        rotation = 0;
    }
    // A curve seen edge-on has collapsed to a segment with ratio 0, which is no ellipse.
    if (!(ratio > 0))
        return nullptr;
    if (whole) {
        // The entity lives inside the variant, not on the heap. The returned pointer must not be
        // deleted, and it dangles once the variant takes another value.
        auto* e = &out.emplace<CEllipseEntity>();
        e->centre = c;
        e->radius = ra;
        e->ratio = ratio;
        e->rotation = rotation;
        return e;
    }
    // A round arc becomes a plain arc when the caller allows it, as MakeCircle does. An ELLIPSE
    // record stays an elliptical arc even at ratio 1. Both kinds are filled in through the arc
    // type.
    CArcEntity* arc =
        asArc && circle ? &out.emplace<CArcEntity>() : &out.emplace<CEllipticalArcEntity>();
    arc->centre = c;
    arc->radius = ra;
    arc->ratio = ratio;
    arc->rotation = rotation;
    arc->startAngle = s0;
    arc->endAngle = s1;
    arc->NormalizeArc();
    return arc;
}

// A zero-length line: drawn as a dot, snapped to as a point.
CEntity* MakePoint(const CRecord& r, const CDrawingSettings& blank, CMadeEntity& out) {
    const CPoint2D a = r.Point(10);
    if (!Finite(a))
        return nullptr;
    return &out.emplace<CLineEntity>(blank, a, a);
}

// A face in space seen from above: its corners in their order round it, the
// fourth the third again for a triangle. Edge-on it covers nothing.
CEntity* MakeFace(const CRecord& r, const CDrawingSettings& blank, CMadeEntity& out) {
    // The heights of the corners are not read: dropping them is what makes this the view from
    // above.
    const CPoint2D corners[4] = {r.Point(10), r.Point(11), r.Point(12),
                                 r.Has(13) ? r.Point(13) : r.Point(12)};
    CBox2D box;
    for (const CPoint2D& q : corners) {
        if (!Finite(q))
            return nullptr;
        box.Extend(q);
    }
    // The shoelace sum over the four sides, twice the enclosed area, signed by direction. The
    // limit grows with the square of the size, so the test does not depend on the drawing's units:
    // a face 1000 by 1 gives 2000 against a limit of 0.001. Four equal corners give 0 against 0
    // and are refused too.
    double twiceArea = 0;
    for (int i = 0; i < 4; ++i) {
        const CPoint2D& a = corners[i];
        const CPoint2D& b = corners[(i + 1) % 4];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    const double size = std::max(box.Width(), box.Height());
    if (!(std::fabs(twiceArea) > 1e-9 * size * size))
        return nullptr;
    return &out.emplace<CSolidEntity>(blank, corners);
}

// A LINE has its ends in world coordinates, so they are not mapped through a plane as those of a
// CIRCLE or SOLID are.
CEntity* MakeLine(const CRecord& r, const CDrawingSettings& blank, CMadeEntity& out) {
    const CPoint2D a = r.Point(10), b = r.Point(11);
    if (!Finite(a) || !Finite(b))
        return nullptr;
    return &out.emplace<CLineEntity>(blank, a, b);
}

CEntity* MakeCircle(const CRecord& r, bool arc, CMadeEntity& out) {
    const CPlane plane = CPlane::Of(r);
    const double radius = r.Real(40);
    if (!(radius > 0) || !std::isfinite(radius))
        return nullptr;
    const CPoint2D c = plane.Map(r.Point(10), r.Real(30));
    // The radius is mapped as two perpendicular vectors instead of being copied, because a tilted
    // plane shortens one direction more than the other. A circle tilted by 60 degrees arrives in
    // MakeConic with a ratio of 0.5 and becomes an ellipse.
    const CPoint2D u = plane.MapVector(CPoint2D(radius, 0)),
                   v = plane.MapVector(CPoint2D(0, radius));
    // The file gives these angles in degrees, while MakeConic works in radians. For a full circle
    // they pass the same check but are not used.
    const double a0 = r.Real(50) * kPi / 180, a1 = r.Real(51) * kPi / 180;
    if (!std::isfinite(a0) || !std::isfinite(a1))
        return nullptr;
    return MakeConic(c, u, v, a0, a1, !arc, true, out);
}

CEntity* MakeEllipse(const CRecord& r, CMadeEntity& out) {
    const CPoint2D c = r.Point(10), major = r.Point(11);
    // The normal is brought to unit length because the cross product below grows with it: (0, 0,
    // 2) would double the minor axis. A zero or unusable normal counts as straight up.
    double nx = r.Real(210, 0), ny = r.Real(220, 0), nz = r.Real(230, 1);
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(len > 1e-12) || !std::isfinite(len))
        nx = 0, ny = 0, nz = 1;
    else
        nx /= len, ny /= len, nz /= len;
    const double ratio = r.Real(40, 1);
    // The major axis may rise out of the drawing plane, and its height then takes part in the
    // cross product. In the flat case a major axis (2, 0, 0) with ratio 0.5 gives the minor axis
    // (0, 1).
    const double mz = r.Real(31);
    // The minor axis: N x major, scaled by the ratio.
    const CPoint2D minor((ny * mz - nz * major.y) * ratio, (nz * major.x - nx * mz) * ratio);
    const double a0 = r.Real(41, 0), a1 = r.Real(42, kTwoPi);
    // A ratio above 1 (a rounded 1.0095, or a writer's 3.5) makes the "minor"
    // axis the longer: MakeConic finds the true axes and turns the parameters.
    if (!std::isfinite(a0) || !std::isfinite(a1) || !(ratio > 0) || !std::isfinite(ratio))
        return nullptr;
    // The tolerance takes in ends rounded by the writer: 0 to 6.283185307 falls short of a full
    // turn by about 2e-10 and still counts as closed.
    const bool whole =
        std::fabs(a1 - a0) >= kTwoPi - 1e-9 || (a0 == 0 && std::fabs(a1 - kTwoPi) < 1e-9);
    return MakeConic(c, major, minor, a0, a1, whole, false, out);
}

// All corners share the height of the first, code 30, since the shape is flat in its own plane.
// The file lists them in a zigzag: (0,0), (1,0), (0,1), (1,1) has to become (0,0), (1,0), (1,1),
// (0,1), or the outline would cross itself. A missing fourth corner repeats the third.
CEntity* MakeSolid(const CRecord& r, const CDrawingSettings& blank, CMadeEntity& out) {
    const CPlane plane = CPlane::Of(r);
    const double z = r.Real(30);
    CPoint2D p[4] = {plane.Map(r.Point(10), z), plane.Map(r.Point(11), z),
                     plane.Map(r.Point(12), z),
                     plane.Map(r.Has(13) ? r.Point(13) : r.Point(12), z)};
    for (const CPoint2D& q : p)
        if (!Finite(q))
            return nullptr;
    // Our corner order runs round the outline: the file's third corner is our fourth.
    const CPoint2D corners[4] = {p[0], p[1], p[3], p[2]};
    return &out.emplace<CSolidEntity>(blank, corners);
}

} // namespace

// Notes whether each code was present apart from its value, because a missing colour or linetype
// means something else than a zero or an empty one. No layer or linetype is looked up yet; PropsOf
// does that later.
RawProps RawProps::Of(const CRecord& r) {
    RawProps raw;
    raw.layer = r.Text(8);
    if (const Pair* q = r.Find(6)) {
        raw.hasLinetype = true;
        raw.linetype = q->value;
    }
    if (const Pair* q = r.Find(420)) {
        raw.hasTrueColor = true;
        raw.trueColor = CRecord::IntOf(*q);
    }
    if (const Pair* q = r.Find(62)) {
        raw.hasColor = true;
        raw.color = CRecord::IntOf(*q);
    }
    if (const Pair* q = r.Find(370)) {
        raw.hasLineweight = true;
        raw.lineweight = CRecord::IntOf(*q);
    }
    return raw;
}

// Works on this record and the blank settings alone and touches no importer state. Anything that
// needs the layer and linetype tables has to wait for AddEntity.
void CEntityRecord::Prepare(const CDrawingSettings& blank) {
    const CRecord& r = record;
    props = RawProps::Of(r);
    space = r.Int(67);
    hidden = r.Int(60);
    const std::string_view type = r.type;
    CEntity* e = nullptr;
    // Tells that the type is one built here, not that building succeeded. A LINE with an infinite
    // end keeps made true with an empty variant, and FinishMade then counts it as left out.
    made = true;
    entity = std::monostate();
    if (type == "LINE")
        e = MakeLine(r, blank, entity);
    else if (type == "CIRCLE")
        e = MakeCircle(r, false, entity);
    else if (type == "ARC")
        e = MakeCircle(r, true, entity);
    else if (type == "ELLIPSE")
        e = MakeEllipse(r, entity);
    else if (type == "SOLID" || type == "TRACE")
        e = MakeSolid(r, blank, entity);
    else if (type == "POINT")
        e = MakePoint(r, blank, entity);
    else if (type == "3DFACE")
        e = MakeFace(r, blank, entity);
    else
        made = false;
    // Unpacked here but not built, since Polyline also needs the resolved properties. For this
    // type made stays false and AddEntity finishes the work.
    if (type == "LWPOLYLINE") {
        LwPolylineVertices(r, vertices);
        closed = (r.Int(70) & 1) != 0;
    }
    if (!e)
        entity = std::monostate();
    // Measured now and carried in the record, so FinishMade need not ask for the extents again.
    box = e ? e->GetExtents() : CBox2D();
}

// A true colour wins over a colour number when a record has both, and is reduced to the nearest
// colour number. A record without a linetype gets the one of its layer.
CImporter::Props CImporter::PropsOf(const RawProps& r) {
    Props p;
    p.layer = LayerNamed(r.layer);
    p.linetype = r.hasLinetype ? LinetypeNamed(r.linetype) : LinetypeByLayer();
    if (r.hasTrueColor) {
        p.color = NearestColor(r.trueColor);
    } else if (r.hasColor) {
        // The sign is dropped and the range then decides: -3 gives colour 3, 0 means by block, and
        // 256 or more means by layer.
        long long c = r.color;
        c = c < 0 ? -c : c;
        p.color = c == 0               ? kColorByBlock
                  : c >= 1 && c <= 255 ? static_cast<std::int16_t>(c)
                                       : kColorByLayer;
    }
    if (r.hasLineweight) {
        // Positive values are hundredths of a millimetre, so 25 becomes 0.25. The negative codes
        // stand for inherited weights, and anything unlisted, such as -1 or 300, falls back to the
        // layer's.
        const long long lw = r.lineweight;
        p.lineweight = lw == -2               ? kLineweightByBlock
                       : lw == -3             ? kLineweightDefault
                       : lw >= 0 && lw <= 211 ? lw / 100.0
                                              : kLineweightByLayer;
    }
    return p;
}

void CImporter::Apply(CEntity& e, const Props& p) const {
    e.layer = p.layer;
    e.linetype = p.linetype;
    e.SetColor(p.color);
    e.lineweight = p.lineweight;
}

// Takes over the entity: it ends up in the list or is deleted here, so a caller must not touch it
// afterwards. Null is allowed and counts as left out.
void CImporter::Finish(CEntity* e, const Props& p, CEntityList& into, std::string_view kind) {
    if (!e) {
        m_report.LeaveOut(kind);
        return;
    }
    // The extents of an insert are not asked for. A hatch's insert, for one, names a placeholder
    // whose block DefineHatchBlocks creates later.
    const bool insert = e->AsInsert() != nullptr;
    Apply(*e, p);
    // A number no drawing can draw leaves the entity out.
    const CBox2D box = insert ? CBox2D() : e->GetExtents();
    if (!insert && !box.IsEmpty() && !box.IsFinite()) {
        delete e;
        m_report.LeaveOut(kind);
        return;
    }
    Add(e, box, insert, into);
}

// Does for a prepared record what Finish does for a heap entity: it copies the variant's value to
// the heap, applies the properties and checks the box that Prepare measured. An empty variant
// gives null and is counted as left out.
void CImporter::FinishMade(CEntityRecord& rec, const Props& p, CEntityList& into,
                           std::string_view kind) {
    // Allocated here rather than by the reader threads, whose heaps would
    // grow a page at a time, each step a system call that stops the others.
    CEntity* e = std::visit(
        [](const auto& made) -> CEntity* {
            using T = std::decay_t<decltype(made)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else
                return new T(made);
        },
        rec.entity);
    if (!e) {
        m_report.LeaveOut(kind);
        return;
    }
    Apply(*e, p);
    if (!rec.box.IsEmpty() && !rec.box.IsFinite()) {
        delete e;
        m_report.LeaveOut(kind);
        return;
    }
    Add(e, rec.box, false, into);
}

void CImporter::Add(CEntity* e, const CBox2D& box, bool insert, CEntityList& into) {
    into.AddTail(e);
    // The totals below describe the top-level list alone. Entities that go into a block leave them
    // unchanged.
    if (&into != &m_entities)
        return;
    // Polylines hold their segments as a reference does, and their box is
    // not taken here.
    if (insert && e->GetTypeCode() == kEntityInsert)
        m_topReferences = true;
    // One insert, or one entity without boxes of its own, clears this flag for the whole top
    // level. An insert passes an empty box, so m_topBox does not cover what it places.
    if (insert || !e->HasOwnBoxes())
        m_topBoxesOwn = false;
    m_topBox.Extend(box);
}

void CImporter::ReadEntities(CEntityList& into, std::string_view endType, bool paperSpace) {
    m_inBlock = endType == "ENDBLK";
    // Only the model space section is offered to the split reader. When that declines, the loop
    // below reads the records one by one.
    if (!paperSpace && !m_inBlock && ReadEntitiesSplit(into))
        return;
    // One record object serves the whole loop, so whatever must outlive a step has to be copied
    // out of it.
    CEntityRecord rec;
    while (kvx::dxfimport::ReadRecord(m_reader, rec.record, rec.end, rec.endLine)) {
        rec.ahead = m_reader.Position();
        rec.Prepare(m_blank);
        if (TakeRecord(rec, into, endType, paperSpace))
            return;
    }
    // Reached when the records run out before the end marker has been seen.
    Broken(endType == "ENDBLK" ? "the file ends inside a block"
                               : "the file ends inside the ENTITIES section");
}

// Returns true when the record ends the list. An ENDSEC where ENDBLK was due ends it as well, but
// is first reported as broken.
bool CImporter::TakeRecord(CEntityRecord& rec, CEntityList& into, std::string_view endType,
                           bool paperSpace) {
    const CRecord& r = rec.record;
    if (r.type == endType || r.type == "ENDSEC") {
        if (r.type != endType)
            BrokenAt("the section ends inside a block");
        m_polyline.reset();
        m_inAttributes = false;
        return true;
    }
    // The bytes still ahead once this record has been read.
    m_left = m_bytes.size() - rec.ahead;
    AddEntity(rec, into, paperSpace);
    rec.entity = std::monostate();
    // Counts records taken, including vertices and those left out, not entities created.
    ++m_ownEntities;
    // The progress callback runs once in 65536 records, and the records are counted only when
    // there is a callback.
    if (m_passed && ++m_records % 65536 == 0)
        m_passed(rec.ahead);
    return false;
}

void CImporter::AddEntity(CEntityRecord& rec, CEntityList& into, bool paperSpace) {
    const CRecord& r = rec.record;
    const std::string_view type = r.type;
    // What belongs to the record before: the vertices of a POLYLINE, the
    // attributes of an INSERT.
    if (type == "VERTEX") {
        if (m_polyline && !m_skipPolyline) {
            // Plane, height and default widths come from the POLYLINE header, not from the vertex.
            // A vertex that gives its own widths overrides the default ones.
            const CPlane plane = CPlane::Of(*m_polyline);
            const long long flags = r.Int(70);
            if (flags & 16) // a spline's frame point: not on the curve
                return;
            Vertex v;
            v.p = plane.Map(r.Point(10), m_polyline->Real(30));
            v.startWidth = r.Real(40, m_polyline->Real(40));
            v.endWidth = r.Real(41, m_polyline->Real(41));
            v.bulge = r.Real(42);
            // A negative determinant means the plane is seen mirrored, and a mirrored arc bends to
            // the other side. For the normal (0, 0, -1) the x axis maps to (-1, 0) and the y axis
            // to (0, 1), so a bulge of 1 becomes -1.
            if (plane.MapVector(CPoint2D(1, 0)).x * plane.MapVector(CPoint2D(0, 1)).y -
                    plane.MapVector(CPoint2D(1, 0)).y * plane.MapVector(CPoint2D(0, 1)).x <
                0)
                v.bulge = -v.bulge;
            m_vertices.push_back(v);
        }
        return;
    }
    if (type == "SEQEND") {
        if (m_polyline) {
            const CRecord& head = *m_polyline;
            // A skipped mesh was already counted when its header came, so nothing is added here.
            // The properties are taken from the header because those in rec belong to the SEQEND.
            if (!m_skipPolyline) {
                const Props p = PropsOf(head);
                Finish(Polyline(m_vertices, (head.Int(70) & 1) != 0, p), p, into, "POLYLINE");
            }
            m_polyline.reset();
            m_vertices.clear();
        }
        m_inAttributes = false;
        return;
    }
    if (type == "ATTRIB") {
        if (m_inAttributes && !(r.Int(70) & 1) && !paperSpace && rec.space == 0) {
            const Props p = PropsOf(rec.props);
            CTextEntity* first = Text(r, true);
            // An arrayed insert shows its attributes on every copy.
            std::vector<CEntity*> copies;
            // The text already stands at the first cell, so copying starts with the second. The
            // copies are cloned before Finish, which may delete the original. A single insert
            // leaves no offsets and gets no copies.
            for (size_t k = 1; first && k < m_cellOffsets.size(); ++k) {
                copies.push_back(CloneEntity(*first));
                copies.back()->Translate(m_cellOffsets[k]);
            }
            Finish(first, p, into, "ATTRIB");
            for (CEntity* copy : copies)
                Finish(copy, p, into, "ATTRIB");
        }
        return;
    }
    if (m_polyline) {
        // A POLYLINE without its SEQEND ends where the next entity starts.
        m_skipPolyline = true;
        m_polyline.reset();
        m_vertices.clear();
    }
    m_inAttributes = false;
    if (type == "ATTDEF") {
        // In a block it defines the block's attributes; loose in model space
        // it is a text we cannot show as its writer meant.
        if (!m_inBlock && !paperSpace && rec.space == 0)
            m_report.LeaveOut(type);
        return;
    }
    if (paperSpace || rec.space != 0) {
        m_report.LeaveOut("paper space");
        return;
    }
    if (rec.hidden == 1 && type != "POLYLINE")
        return;
    const Props p = PropsOf(rec.props);
    if (rec.made)
        FinishMade(rec, p, into, type);
    else if (type == "LWPOLYLINE")
        Finish(Polyline(rec.vertices, rec.closed, p), p, into, type);
    else if (type == "SPLINE")
        Finish(Spline(r, p), p, into, type);
    else if (type == "TEXT")
        Finish(Text(r, false), p, into, type);
    else if (type == "MTEXT")
        Mtext(r, p, into);
    else if (type == "HATCH")
        Hatch(r, p, into);
    else if (type == "INSERT") {
        Inserts(r, p, into);
        // Set after the reset above, so it holds just for the records that directly follow this
        // INSERT.
        m_inAttributes = r.Int(66) == 1;
    } else if (type == "DIMENSION") {
        const std::string_view block = TrimmedName(r.Text(2));
        if (block.empty()) {
            Finish(Dimension(r, p), p, into, type);
            return;
        }
        // The block of a dimension is drawn in world coordinates, so it is placed at the origin,
        // unscaled and unturned.
        auto* insert =
            new CInsertEntity(m_blank, DecodeText(block, false), CPoint2D(0, 0), 1, 1, 0);
        Finish(insert, p, into, type);
    } else if (type == "ACAD_TABLE") {
        // Its picture is a block placed at its insertion point, unturned.
        const std::string_view block = TrimmedName(r.Text(2));
        const CPoint2D at = r.Point(10);
        if (block.empty() || !Finite(at)) {
            m_report.LeaveOut(type);
            return;
        }
        Finish(new CInsertEntity(m_blank, DecodeText(block, false), at, 1, 1, 0), p, into, type);
    } else if (type == "POLYLINE") {
        const long long flags = r.Int(70);
        // The header is copied because rec is filled again by the next record, while the vertices
        // still need it.
        m_polyline = std::make_unique<CRecord>();
        // The record's text views stay valid: they point into the file.
        *m_polyline = r;
        m_vertices.clear();
        // Meshes keep their header in m_polyline too, so that the vertices up to SEQEND are
        // recognised and passed over.
        m_skipPolyline = (flags & (16 | 64)) != 0;
        if (m_skipPolyline)
            m_report.LeaveOut(flags & 64 ? "PolyFaceMesh" : "PolygonMesh");
    } else {
        m_report.LeaveOut(type);
    }
}

void CImporter::Inserts(const CRecord& r, const Props& p, CEntityList& into) {
    // Cleared before anything can fail, so that attributes do not follow the cells of an earlier
    // array.
    m_cellOffsets.clear();
    const CPlane plane = CPlane::Of(r);
    const std::string_view name = TrimmedName(r.Text(2));
    const double sx = r.Real(41, 1), sy = r.Real(42, 1);
    const double rotation = plane.MapAngle(r.Real(50) * kPi / 180);
    const CPoint2D at = plane.Map(r.Point(10), r.Real(30));
    // A missing, zero or negative count means one.
    const long long columns = std::max<long long>(1, r.Int(70, 1)),
                    rows = std::max<long long>(1, r.Int(71, 1));
    const double dx = r.Real(44), dy = r.Real(45);
    if (name.empty() || !Finite(at) || !std::isfinite(sx) || !std::isfinite(sy) ||
        !std::isfinite(rotation) || !std::isfinite(dx) || !std::isfinite(dy) || sx == 0 ||
        sy == 0) {
        m_report.LeaveOut("INSERT");
        return;
    }
    if (columns > kMaxPlacedEntities || rows > kMaxPlacedEntities ||
        columns * rows > PlacedBudget(true) - m_placed)
        BrokenAt("an insert arrayed in " + std::to_string(columns) + " columns and " +
                     std::to_string(rows) + " rows would place " + std::to_string(columns * rows) +
                     " entities",
                 r.line);
    const CString blockName = DecodeText(name, false);
    const double c = std::cos(rotation), s = std::sin(rotation);
    for (long long row = 0; row < rows; ++row)
        for (long long column = 0; column < columns; ++column) {
            // The spacing turns with the insert but is not multiplied by its scale. With a
            // rotation of 90 degrees and a column spacing of 10, the second column lies at (0, 10)
            // from the first.
            const double ox = column * dx, oy = row * dy;
            const CPoint2D place(at.x + ox * c - oy * s, at.y + ox * s + oy * c);
            // Offsets are kept for arrays alone and are relative to the first cell, whose own
            // entry is (0, 0).
            if (columns * rows > 1)
                m_cellOffsets.emplace_back(place.x - at.x, place.y - at.y);
            auto* insert = new CInsertEntity(m_blank, blockName, place, sx, sy, rotation);
            Finish(insert, p, into, "INSERT");
            // Uses up the budget against which the next array is measured.
            ++m_placed;
        }
}

} // namespace kvx::dxfimport
