/*
 * Reads a HATCH record into boundary loops and pattern lines, has them built into solids and
 * lines, and places these in the drawing as the contents of a block. A cursor walks the pairs
 * strictly in file order, so each read depends on the ones before it having taken their pairs.
 * Hatch sets the contents aside in m_hatchContents under a placeholder name and adds an insert
 * that refers to it. DefineHatchBlocks must run after the last Hatch: it creates the real blocks,
 * empties the store and renames the inserts.
 */
#include "persistence/DxfImporter.h"

#include "drawing/model/HatchBuilder.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/tables/AnonymousBlockName.h"
#include "geometry/Geometry.h"
#include "persistence/DxfPlane.h"

#include <cmath>
#include <optional>

namespace kvx::dxfimport {

namespace {

// The pairs of a HATCH in their order: its boundary paths and pattern lines
// repeat the same codes, so they are read one after another.
class CPairCursor {
public:
    // Keeps a reference to the pairs, which must outlive the cursor. Real and Int move on only
    // when the code matches, so asking for an optional pair that is absent costs nothing and
    // leaves the next one in place.
    CPairCursor(const std::vector<Pair>& pairs, size_t at) : m_pairs(pairs), m_at(at) {}

    bool At(int code) const { return m_at < m_pairs.size() && m_pairs[m_at].code == code; }
    // The value when the next pair has the code (and then past it).
    std::optional<double> Real(int code) {
        if (!At(code))
            return std::nullopt;
        return CRecord::RealOf(m_pairs[m_at++]);
    }
    std::optional<long long> Int(int code) {
        if (!At(code))
            return std::nullopt;
        return CRecord::IntOf(m_pairs[m_at++]);
    }
    // x under the code, y under yCode (by default the code + 10).
    std::optional<CPoint2D> Point(int code, int yCode = 0) {
        // An x without its y is used up all the same, and the cursor does not go back. Loops that
        // call this while an x code is next therefore still come to an end. A pattern line's base
        // needs yCode, since its y is code 44 and not 53, which is the angle.
        const std::optional<double> x = Real(code);
        if (!x)
            return std::nullopt;
        const std::optional<double> y = Real(yCode ? yCode : code + 10);
        if (!y)
            return std::nullopt;
        return CPoint2D(*x, *y);
    }
    void Skip(int code) {
        while (At(code))
            ++m_at;
    }
    size_t Position() const { return m_at; }

private:
    const std::vector<Pair>& m_pairs;
    size_t m_at;
};

// A count no larger than what the record can still hold.
bool Plausible(std::optional<long long> n, size_t pairs) {
    // Each counted item takes at least one pair, so a count above the size of the record cannot be
    // true. This bounds the loops before they start: a count of two billion in a record of 200
    // pairs is refused, as is a missing or negative one.
    return n && *n >= 0 && static_cast<unsigned long long>(*n) <= pairs;
}

// One edge path's edges into the loop; false where the pairs break off.
bool ReadEdges(CPairCursor& c, long long edges, size_t pairs, CHatchBoundary& out) {
    // The edge types are 1 line, 2 circular arc, 3 elliptical arc and 4 spline. On false the loop
    // may be partly filled, and Hatch then drops the whole hatch.
    for (long long e = 0; e < edges; ++e) {
        const std::optional<long long> type = c.Int(72);
        if (!type)
            return false;
        if (*type == 1) {
            const auto a = c.Point(10), b = c.Point(11);
            if (!a || !b)
                return false;
            out.AddLine(*a, *b);
        } else if (*type == 2 || *type == 3) {
            const auto centre = c.Point(10);
            // Read between centre and size because an elliptical edge has its major axis there.
            std::optional<CPoint2D> major;
            if (*type == 3)
                major = c.Point(11);
            // The declarators run from left to right, which keeps the pairs in their order 40, 50,
            // 51. Code 40 is the radius of an arc but the axis ratio of an ellipse.
            const auto size = c.Real(40), start = c.Real(50), end = c.Real(51);
            const bool ccw = c.Int(73).value_or(1) != 0;
            if (!centre || !size || !start || !end || (*type == 3 && !major))
                return false;
            // A clockwise edge keeps its angles measured clockwise.
            const double s = (ccw ? *start : -*start) * kPi / 180;
            const double t = (ccw ? *end : -*end) * kPi / 180;
            // A full turn is judged on the degrees of the file. Its end is then set one turn from
            // the start, so that start and end cannot fall together.
            const bool whole = std::fabs(*end - *start) >= 360 - 1e-9;
            if (*type == 2) {
                out.AddArc(*centre, *size, s, whole ? s + (ccw ? kTwoPi : -kTwoPi) : t, !ccw);
            } else {
                // The angles are seen from the centre: turned into the
                // ellipse's parameters.
                const double ratio = *size;
                // With a ratio of 0.5, a direction of 45 degrees becomes the parameter atan2(2,
                // 1), about 63.4 degrees. The result lies between -pi and pi, so both ends of a
                // full turn would give the same parameter, which is why p1 is built from p0 in
                // that case.
                auto param = [&](double a) { return std::atan2(std::sin(a) / ratio, std::cos(a)); };
                const double p0 = param(s);
                const double p1 = whole ? p0 + (ccw ? kTwoPi : -kTwoPi) : param(t);
                if (!(ratio > 0))
                    return false;
                out.AddEllipseArc(*centre, *major, ratio, p0, p1, !ccw);
            }
        } else if (*type == 4) {
            CBSpline spline;
            spline.degree = static_cast<int>(c.Int(94).value_or(3));
            // Two flags are stepped over unused. Whether the spline has weights is seen from the
            // pairs with code 42 that follow its control points.
            c.Int(73);
            c.Int(74);
            // The counts serve only as a check. The lists themselves are read for as long as their
            // codes go on.
            const auto knots = c.Int(95), points = c.Int(96);
            if (!Plausible(knots, pairs) || !Plausible(points, pairs))
                return false;
            while (c.At(40))
                spline.knots.push_back(*c.Real(40));
            while (c.At(10)) {
                const auto p = c.Point(10);
                if (!p)
                    return false;
                spline.control.push_back(*p);
                if (const auto w = c.Real(42))
                    spline.weights.push_back(*w);
            }
            std::vector<CPoint2D> fit;
            // A 97 here may also be the path's count of source objects. With no code 11 after it
            // no fit point is read, and Hatch carries on at the 330 pairs.
            if (const auto n = c.Int(97); n && *n > 0)
                while (c.At(11))
                    if (const auto p = c.Point(11))
                        fit.push_back(*p);
            std::optional<CPoint2D> startTangent = c.Point(12), endTangent = c.Point(13);
            // Weights count only when each control point has one. With 5 points and 4 weights they
            // are dropped and the spline is taken as unweighted.
            if (spline.weights.size() != spline.control.size())
                spline.weights.clear();
            // The control points are preferred. If they do not form a usable spline, a curve is
            // laid through the fit points, which takes at least two of them.
            if (spline.degree < 1 || spline.degree > kMaxSplineDegree ||
                spline.control.size() > kMaxSplinePoints || !spline.IsValid()) {
                if (fit.size() < 2 || fit.size() > kMaxSplinePoints)
                    return false;
                std::optional<CBSpline> through =
                    CBSpline::Interpolate(fit, startTangent, endTangent);
                if (!through)
                    return false;
                spline = std::move(*through);
            }
            out.AddSpline(spline);
        } else {
            // The pairs of an unknown edge type cannot be told from those of the next edge, so
            // reading stops.
            return false;
        }
    }
    return true;
}

} // namespace

void CImporter::Hatch(const CRecord& r, const Props& p, CEntityList& into) {
    const CPlane plane = CPlane::Of(r);
    const double elevation = r.Real(30);
    const size_t pairs = r.pairs.size();
    size_t first = 0;
    // The codes before the path count belong to the header. Without a 91 the cursor stands at the
    // end, the count is missing and the hatch is left out.
    while (first < pairs && r.pairs[first].code != 91)
        ++first;
    CPairCursor c(r.pairs, first);
    const std::optional<long long> paths = c.Int(91);
    if (!Plausible(paths, pairs)) {
        m_report.LeaveOut("HATCH");
        return;
    }
    // Loops by their path flags: 1 external, 16 outermost.
    CHatchBoundary boundary;
    std::vector<long long> flags;
    for (long long k = 0; k < *paths; ++k) {
        const std::optional<long long> flag = c.Int(92);
        if (!flag) {
            m_report.LeaveOut("HATCH");
            return;
        }
        boundary.BeginLoop();
        // Flag 2 marks a path given as a polyline; the others are given as separate edges.
        if (*flag & 2) {
            // Bulges (72) are read wherever they stand.
            c.Int(72);
            c.Int(73);
            const std::optional<long long> n = c.Int(93);
            if (!Plausible(n, pairs)) {
                m_report.LeaveOut("HATCH");
                return;
            }
            std::vector<std::pair<CPoint2D, double>> vertices;
            for (long long v = 0; v < *n; ++v) {
                const std::optional<CPoint2D> q = c.Point(10);
                if (!q) {
                    m_report.LeaveOut("HATCH");
                    return;
                }
                const double bulge = c.Real(42).value_or(0);
                vertices.emplace_back(*q, bulge);
            }
            // The bulge of a vertex belongs to the side that leaves it, so the vertices are
            // collected first. The remainder closes the loop: of four vertices, the last one runs
            // back to the first.
            for (size_t v = 0; v < vertices.size(); ++v)
                boundary.AddBulge(vertices[v].first, vertices[(v + 1) % vertices.size()].first,
                                  vertices[v].second);
        } else {
            const std::optional<long long> edges = c.Int(93);
            if (!Plausible(edges, pairs) || !ReadEdges(c, *edges, pairs, boundary)) {
                m_report.LeaveOut("HATCH");
                return;
            }
        }
        // The objects the path was made from.
        c.Int(97);
        c.Skip(330);
        // EndLoop may keep no loop at all. The flag is stored only when one was added, so that
        // flags[k] goes on describing boundary.loops[k].
        const size_t before = boundary.loops.size();
        boundary.EndLoop();
        if (boundary.loops.size() > before)
            flags.push_back(*flag);
    }
    // Island detection off keeps the external loops only, outermost the
    // outermost too.
    const long long style = r.Int(75);
    std::vector<CHatchLoop> loops;
    // For loops flagged 1, 16 and 0, style 2 keeps the first, style 1 the first two and any other
    // style all three. If nothing would remain, all loops are used.
    const long long kept = style == 2 ? 1 : style == 1 ? (1 | 16) : 0;
    for (size_t k = 0; k < boundary.loops.size(); ++k)
        if (kept == 0 || (flags[k] & kept))
            loops.push_back(boundary.loops[k]);
    if (loops.empty())
        loops = boundary.loops;

    CHatchPattern pattern;
    // A gradient, code 450, is treated as a solid fill and needs no pattern lines.
    pattern.solid = r.Int(70) != 0 || r.Int(450) != 0;
    if (!pattern.solid) {
        // These pairs stand before the line count and are passed over to reach it. The angle in 52
        // and the scale in 41 are not applied to the lines.
        c.Int(75);
        c.Int(76);
        c.Real(52);
        c.Real(41);
        c.Int(77);
        const std::optional<long long> n = c.Int(78);
        if (Plausible(n, pairs))
            for (long long k = 0; k < *n; ++k) {
                CHatchPatternLine line;
                const auto angle = c.Real(53);
                const auto base = c.Point(43, 44), offset = c.Point(45, 46);
                const auto dashes = c.Int(79);
                // A broken line ends the reading, but the lines before it are kept. The hatch is
                // left out only when there are none.
                if (!angle || !base || !offset || !Plausible(dashes, pairs))
                    break;
                line.angle = *angle * kPi / 180;
                line.base = *base;
                line.offset = *offset;
                for (long long d = 0; d < *dashes; ++d)
                    if (const auto length = c.Real(49))
                        line.dashes.push_back(*length);
                pattern.lines.push_back(std::move(line));
            }
        if (pattern.lines.empty()) {
            m_report.LeaveOut("HATCH");
            return;
        }
    }
    // A copy, because the gradient's colour applies to this hatch's insert alone.
    Props props = p;
    // A gradient fills with its first colour.
    if (r.Int(450) != 0)
        for (size_t k = first; k < pairs; ++k)
            if (r.pairs[k].code == 421) {
                props.color = NearestColor(CRecord::IntOf(r.pairs[k]));
                break;
            }

    CEntityList contents;
    if (BuildHatchEntities(loops, pattern, m_blank.currentLayer, contents) != HatchResult::made) {
        m_report.LeaveOut("HATCH");
        return;
    }
    // Built in the hatch's plane, mapped into the world.
    CBox2D box;
    // The points are moved in place and the box is taken from the moved points, so one unusable
    // coordinate drops the whole hatch.
    for (CEntity* e : contents) {
        if (CSolidEntity* s = e->AsSolid())
            for (CPoint2D& q : s->corners) {
                q = plane.Map(q, elevation);
                box.Extend(q);
            }
        else if (CLineEntity* l = e->AsLine())
            for (CPoint2D* q : {&l->start, &l->end}) {
                *q = plane.Map(*q, elevation);
                box.Extend(*q);
            }
    }
    if (!box.IsFinite()) {
        m_report.LeaveOut("HATCH");
        return;
    }
    // Named once the whole file is read, past every name it gives its blocks.
    const CString placeholder = CString(u"\x01H") + CString(std::to_string(m_hatchContents.size()));
    // The number in the placeholder is the count of hatches already held, which makes it unique:
    // with two held, the next is H2 after the control character. The name has to be formed before
    // this entry is added.
    auto held = std::make_unique<CEntityList>();
    held->MoveAllFrom(contents);
    m_hatchContents.emplace_back(placeholder, std::move(held));
    // The contents are already in world coordinates, so the insert stands at the origin, unscaled
    // and unturned.
    Finish(new CInsertEntity(m_blank, placeholder, CPoint2D(0, 0), 1, 1, 0), props, into, "HATCH");
}

void CImporter::DefineHatchBlocks() {
    if (m_hatchContents.empty())
        return;
    std::unordered_map<std::u16string, CString> names;
    // Numbered from 1, as the Hatch command numbers them.
    int counter = 1;
    for (auto& [placeholder, contents] : m_hatchContents) {
        const CString name = m_doc.MakeUniqueBlockName(CString(kHatchBlockPrefix), counter);
        // Measured before the contents are moved out, since the list is empty afterwards.
        const CBox2D box = contents->GetExtents();
        auto def = std::make_unique<CBlockDef>(
            name, CPoint2D(0, 0), box.IsEmpty() ? CPoint2D(0, 0) : CPoint2D(box.maxX, box.maxY));
        def->entities.MoveAllFrom(*contents);
        // Entered at once, so that the table already holds this name when the next hatch asks for
        // a unique one.
        m_doc.m_blocks.SetAt(name.Upper(), def.release());
        // Keyed in upper case, and looked up the same way below.
        names.emplace(placeholder.Upper().str(), name);
    }
    m_hatchContents.clear();
    // The leading control character picks out the placeholders before the costlier lookup. A name
    // that is not in the map stays as it is.
    auto rename = [&](CEntityList& list) {
        for (CEntity* e : list)
            if (CInsertEntity* insert = e->AsInsert())
                if (!insert->blockName.IsEmpty() && insert->blockName[0] == u'\x01')
                    if (auto it = names.find(insert->blockName.Upper().str()); it != names.end())
                        insert->blockName = it->second;
    };
    // A hatch inside a block has its insert in that block's list, so the block lists are gone
    // through as well as the top level. This waits until the map is complete.
    rename(m_entities);
    for (auto it = m_doc.m_blocks.begin(); it != m_doc.m_blocks.end(); ++it)
        rename(it.value()->entities);
}

} // namespace kvx::dxfimport
