/*
 * Writes a polyline as a single LWPOLYLINE entity. The segments are first flattened into a list of
 * Vertex records, where arcs are turned round as needed so that each runs on from the piece before
 * it. The template callback then produces the count, the flags and the vertices from that list. A
 * counting pass builds no list and only looks for a line or arc segment; that test must agree with
 * the empty check of the writing pass, or the two would differ on whether the entity exists.
 */
#include "drawing/model/EntityDxf.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
// clang-format off
const char* const kLwPolylineTemplate[] = {
    KVX_DXF_ENTITY_HEAD("LWPOLYLINE", "AcDbPolyline"),
    "\001NUM_OF_VERTS>\n",
    "\001LWPLINE_FLAGS>\n",
    "\001LIST_OF_VERTS>\n",
    nullptr,
};
// clang-format on

struct Vertex {
    CPoint2D start;
    CPoint2D end;
    double startWidth = 0;
    double endWidth = 0;
    bool arc = false;
    // Tangent of a quarter of the sweep: a half circle gives tan(pi/4) = 1, and -1 once reversed.
    // Straight pieces keep 0.
    double bulge = 0;

    // An arc's widths belong to its angles, so they turn with its ends.
    void Reverse() {
        std::swap(start, end);
        std::swap(startWidth, endWidth);
        bulge = -bulge;
    }
};

double Span(const CPoint2D& a, const CPoint2D& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

std::vector<Vertex> VerticesOf(const CEntityList& segments) {
    std::vector<Vertex> out;
    for (const CEntity* e : segments) {
        if (const CPolylineSegment* s = e->AsLineSegment())
            out.push_back({s->start, s->end, s->startWidth, s->endWidth, false, 0});
        else if (const CPolylineArcSegment* a = e->AsArcSegment())
            out.push_back({a->StartPoint(), a->EndPoint(), a->startWidth, a->endWidth, true,
                           std::tan((a->endAngle - a->startAngle) * 0.25)});
    }
    // The first arc has no predecessor to follow: it runs towards the second
    // segment, else the path would jump from its far end.
    if (out.size() > 1 && out[0].arc) {
        auto nearness = [&](const CPoint2D& p) {
            return std::min(Span(p, out[1].start), Span(p, out[1].end));
        };
        // On a tie the arc keeps its own direction, as when two half circles close a circle and
        // both ends touch the second one.
        if (nearness(out[0].start) < nearness(out[0].end))
            out[0].Reverse();
    }
    // Must run front to back, since each test relies on the previous end being settled. With the
    // previous end at (5,0), an arc stored from (5,10) to (5,0) is nearer by its end, so it is
    // reversed and a bulge of 1 becomes -1.
    for (size_t i = 1; i < out.size(); ++i) {
        const CPoint2D& previousEnd = out[i - 1].end;
        if (out[i].arc && Span(previousEnd, out[i].end) < Span(previousEnd, out[i].start))
            out[i].Reverse();
    }
    return out;
}

void WriteVertex(CDxfExport& o, const CPoint2D& p, double w0, double w1) {
    o.Text(" 10\n");
    o.Double(p.x);
    o.Text(" 20\n");
    o.Double(p.y);
    o.Text(" 40\n");
    o.Double(w0);
    o.Text(" 41\n");
    o.Double(w1);
}

} // namespace

int CPolylineEntity::WriteDxf(CArchive& ar) const {
    if (CDxfExport::Of(ar).IsCounting()) {
        for (const CEntity* e : entities)
            if (e->AsLineSegment() || e->AsArcSegment())
                return WriteDxfEntity(ar, *this, kLwPolylineTemplate,
                                      [](std::string_view, CDxfExport&) { return false; });
        return 1;
    }
    const std::vector<Vertex> vertices = VerticesOf(entities);
    if (vertices.empty())
        return 1;
    const auto n = static_cast<long long>(vertices.size());
    return WriteDxfEntity(ar, *this, kLwPolylineTemplate,
                          [&](std::string_view name, CDxfExport& o) {
                              if (name == "NUM_OF_VERTS") {
                                  o.Text(" 90\n");
                                  // Three segments have 3 vertices when closed, because the last
                                  // end is the first start again, and 4 when open.
                                  o.Int(closed ? n : n + 1);
                              } else if (name == "LWPLINE_FLAGS") {
                                  o.Text(" 70\n");
                                  o.Int(closed ? 1 : 0);
                              } else if (name == "LIST_OF_VERTS") {
                                  for (const Vertex& v : vertices) {
                                      // Only the start is written; the segment's end is implied by
                                      // the vertex that follows.
                                      WriteVertex(o, v.start, v.startWidth, v.endWidth);
                                      if (v.arc) {
                                          o.Text(" 42\n");
                                          o.Double(v.bulge);
                                      }
                                  }
                                  if (!closed) {
                                      // No segment leaves the final vertex, so it repeats the last
                                      // widths and, after an arc, gets a bulge of zero.
                                      const Vertex& last = vertices.back();
                                      WriteVertex(o, last.end, last.startWidth, last.endWidth);
                                      if (last.arc)
                                          o.Text(" 42\n0.0\n");
                                  }
                              } else {
                                  return false;
                              }
                              return true;
                          });
}
