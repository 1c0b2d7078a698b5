/*
 * Finds the closed area round a point by turning the curves into a planar graph. Curves are cut
 * where they meet, the pieces' ends are merged into nodes, and the pieces become edges carrying
 * their flattened points. Dead ends are pruned, then every remaining edge is walked once in each
 * direction, which yields the outlines of the faces. Faces come out counter-clockwise and the
 * outer outline of each connected group clockwise; the choice of face and islands at the end rests
 * on that sign. Each stage needs the one before it complete.
 */
#include "geometry/HatchRegion.h"

#include "geometry/CurveIntersection.h"
#include "geometry/Geometry.h"
#include "geometry/HatchFill.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

std::vector<CPoint2D> FlattenCurve(const CCurve2D& curve) {
    if (curve.IsSegment())
        return {curve.Start(), curve.End()};
    // A chord spanning the angle s stands off its arc by r * (1 - cos(s / 2)); solving for a share
    // of the radius gives this step, whatever the radius.
    const double step = 2 * std::acos(1 - CHatchBoundary::kChordShare);
    const double sweep = std::fabs(curve.Sweep());
    // At least one chord, so the result has two points or more, which the edge code relies on when
    // it looks at a neighbour of an end.
    const int n = static_cast<int>(std::clamp(
        std::ceil(sweep / step), 1.0, static_cast<double>(CHatchBoundary::kMaxChordsPerTurn)));
    std::vector<CPoint2D> out;
    out.reserve(n + 1);
    for (int i = 0; i <= n; ++i)
        out.push_back(curve.PointAt(static_cast<double>(i) / n));
    return out;
}

namespace {

// A piece of a curve between two nodes. Its first and last points equal the nodes' coordinates
// exactly.
struct Edge {
    int from, to;
    std::vector<CPoint2D> points; // from the node "from" to the node "to"
};

// The ends of pieces, merged where they lie within the tolerance.
class CNodes {
public:
    // Cells are counted from origin, the lower left of all the points.
    CNodes(const CPoint2D& origin, double tolerance) : m_origin(origin), m_tolerance(tolerance) {}

    // Gives the index of a node within the tolerance of p, or adds p as a new one. The first match
    // wins, not the nearest, and a node keeps the position of the point that created it.
    int At(const CPoint2D& p) {
        const long long cx = Cell(p.x - m_origin.x), cy = Cell(p.y - m_origin.y);
        // Cells are one tolerance wide, so a point near enough to match can only be in p's own
        // cell or one of its eight neighbours.
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                auto it = m_cells.find({cx + dx, cy + dy});
                if (it == m_cells.end())
                    continue;
                for (int n : it->second)
                    if (Distance(points[n], p) <= m_tolerance)
                        return n;
            }
        points.push_back(p);
        m_cells[{cx, cy}].push_back(static_cast<int>(points.size()) - 1);
        return static_cast<int>(points.size()) - 1;
    }

    std::vector<CPoint2D> points;

private:
    // With a tolerance of about 1e-9 of the extent, counting from the lower left corner keeps cell
    // numbers near 1e9 at most, even for a drawing far from the origin.
    long long Cell(double v) const { return static_cast<long long>(std::floor(v / m_tolerance)); }

    CPoint2D m_origin;
    double m_tolerance;
    std::map<std::pair<long long, long long>, std::vector<int>> m_cells;
};

// Segments along one line meet along a stretch, which crossings do not
// give: each is cut where the other ends on it, so the stretch becomes the
// same piece of both (and one edge).
void CutOverlap(const CCurve2D& a, const CCurve2D& b, double tolerance,
                std::vector<std::pair<double, CPoint2D>>& cutsA,
                std::vector<std::pair<double, CPoint2D>>& cutsB) {
    // Cuts s at the ends of other, provided both lie on the line through s. For s from x = 0 to 10
    // and other from 4 to 14, s is cut at u = 0.4; the second call cuts the other segment at 0.6,
    // and both then hold the piece from 4 to 10.
    auto cutBy = [&](const CCurve2D& s, const CCurve2D& other,
                     std::vector<std::pair<double, CPoint2D>>& cuts) {
        const CPoint2D d = s.End() - s.Start();
        const double length = std::hypot(d.x, d.y);
        if (!(length > 0))
            return;
        for (const CPoint2D& q : {other.Start(), other.End()}) {
            if (std::fabs(Cross(d, q - s.Start())) / length > tolerance)
                return;
        }
        for (const CPoint2D& q : {other.Start(), other.End()}) {
            const double u = Dot(d, q - s.Start()) / (length * length);
            // Ends of s are cuts already, so only points strictly between them are added.
            if (u > kCurveParameterTolerance && u < 1 - kCurveParameterTolerance)
                cuts.emplace_back(u, q);
        }
    };
    cutBy(a, b, cutsA);
    cutBy(b, a, cutsB);
}

bool Inside(const CHatchLoop& loop, const CPoint2D& p) {
    return InsideLoops({loop}, p);
}

} // namespace

bool FindAreaAround(const std::vector<CCurve2D>& curves, const CPoint2D& p,
                    std::vector<CHatchLoop>& loops) {
    loops.clear();
    CBox2D all;
    std::vector<CBox2D> boxes;
    for (const CCurve2D& c : curves) {
        boxes.push_back(c.Extents());
        all.Extend(boxes.back());
    }
    if (all.IsEmpty() || !all.IsFinite())
        return false;
    // Relative to the drawing's size: an extent of 1000 gives 1e-6. The tiny addend keeps it above
    // zero, as it divides in CNodes.
    const double tolerance = std::max(all.Width(), all.Height()) * 1e-9 + 1e-300;

    // Every curve cut where another crosses it, the crossing's point shared.
    std::vector<std::vector<std::pair<double, CPoint2D>>> cuts(curves.size());
    // With both ends entered as cuts, neighbouring cuts cover the whole curve, even one that
    // nothing crosses.
    for (size_t i = 0; i < curves.size(); ++i) {
        cuts[i].emplace_back(0.0, curves[i].Start());
        cuts[i].emplace_back(1.0, curves[i].End());
    }
    // Pairs whose boxes meet, swept from the left.
    std::vector<size_t> byLeft(curves.size());
    std::iota(byLeft.begin(), byLeft.end(), size_t(0));
    std::sort(byLeft.begin(), byLeft.end(),
              [&](size_t x, size_t y) { return boxes[x].minX < boxes[y].minX; });
    for (size_t m = 0; m < byLeft.size(); ++m)
        for (size_t n = m + 1; n < byLeft.size(); ++n) {
            const size_t i = std::min(byLeft[m], byLeft[n]), j = std::max(byLeft[m], byLeft[n]);
            const CBox2D& a = boxes[i];
            const CBox2D& b = boxes[j];
            // The boxes are in order of their left sides, so once one starts beyond this box's
            // right side, all later ones do too.
            if (boxes[byLeft[n]].minX > boxes[byLeft[m]].maxX + tolerance)
                break;
            if (a.maxY < b.minY - tolerance || b.maxY < a.minY - tolerance)
                continue;
            if (curves[i].IsSegment() && curves[j].IsSegment())
                CutOverlap(curves[i], curves[j], tolerance, cuts[i], cuts[j]);
            for (const CCurveCrossing& x : IntersectCurves(curves[i], curves[j])) {
                cuts[i].emplace_back(x.ua, x.point);
                cuts[j].emplace_back(x.ub, x.point);
            }
        }

    CNodes nodes(CPoint2D(all.minX, all.minY), tolerance);
    std::vector<Edge> edges;
    std::set<std::pair<int, int>> straight;
    for (size_t i = 0; i < curves.size(); ++i) {
        auto& c = cuts[i];
        std::sort(c.begin(), c.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        for (size_t k = 0; k + 1 < c.size(); ++k) {
            const double u0 = c[k].first, u1 = c[k + 1].first;
            // A crossing at a curve's end, or one found twice, repeats a cut; the empty piece
            // between the two is dropped.
            if (u1 - u0 <= kCurveParameterTolerance)
                continue;
            Edge e;
            e.points = FlattenCurve(curves[i].Sub(u0, u1));
            // The cut's own point replaces the computed one, since two curves evaluated at their
            // crossing may differ in the last digits. Snapping to the node afterwards makes all
            // edges there meet exactly.
            e.points.front() = c[k].second;
            e.points.back() = c[k + 1].second;
            e.from = nodes.At(e.points.front());
            e.to = nodes.At(e.points.back());
            e.points.front() = nodes.points[e.from];
            e.points.back() = nodes.points[e.to];
            // A straight piece shrunk to one node is dropped, but a closed curve such as a whole
            // circle also starts and ends at one node and must stay; its extra points tell them
            // apart.
            if (e.from == e.to && e.points.size() <= 2)
                continue;
            // A straight piece that another already gives (an edge two
            // outlines share) counts once.
            if (e.points.size() == 2 &&
                !straight.insert({std::min(e.from, e.to), std::max(e.from, e.to)}).second)
                continue;
            edges.push_back(std::move(e));
        }
    }

    // Ends that lead nowhere are pruned, again and again.
    std::vector<int> degree(nodes.points.size(), 0);
    // An edge closed on itself adds two to its node, so it is never taken for a dead end.
    for (const Edge& e : edges) {
        ++degree[e.from];
        ++degree[e.to];
    }
    std::vector<bool> alive(edges.size(), true);
    // Removing an edge can leave its other node with a single edge, so passes repeat until one
    // removes nothing.
    for (bool pruned = true; pruned;) {
        pruned = false;
        for (size_t k = 0; k < edges.size(); ++k)
            if (alive[k] && (degree[edges[k].from] == 1 || degree[edges[k].to] == 1)) {
                alive[k] = false;
                --degree[edges[k].from];
                --degree[edges[k].to];
                pruned = true;
            }
    }

    // Half-edges 2k (from -> to) and 2k + 1 (back); round each node by the
    // angle they leave at.
    auto leaving = [&](int h) {
        // The direction of the first chord seen from the node h leaves; an odd h runs the points
        // backwards.
        const Edge& e = edges[h / 2];
        const CPoint2D& a = h % 2 ? e.points.back() : e.points.front();
        const CPoint2D& b = h % 2 ? e.points[e.points.size() - 2] : e.points[1];
        return std::atan2(b.y - a.y, b.x - a.x);
    };
    auto origin = [&](int h) { return h % 2 ? edges[h / 2].to : edges[h / 2].from; };
    std::vector<std::vector<int>> around(nodes.points.size());
    for (size_t k = 0; k < edges.size(); ++k)
        if (alive[k]) {
            around[edges[k].from].push_back(static_cast<int>(2 * k));
            around[edges[k].to].push_back(static_cast<int>(2 * k + 1));
        }
    // Position of each half-edge in its node's sorted list, so that next needs no search; pruned
    // ones keep -1.
    std::vector<int> place(2 * edges.size(), -1);
    for (auto& list : around) {
        std::sort(list.begin(), list.end(), [&](int a, int b) { return leaving(a) < leaving(b); });
        for (size_t k = 0; k < list.size(); ++k)
            place[list[k]] = static_cast<int>(k);
    }
    // With the face on the left: at the end of h, the half-edge that leaves
    // next clockwise from the way back.
    auto next = [&](int h) {
        // Flipping the lowest bit gives the same edge the other way. Lists run counter-clockwise,
        // so one place back is clockwise: arriving eastward at a node with edges leaving east,
        // north and west, the way back is west and the walk turns north.
        const int back = h ^ 1;
        const std::vector<int>& list = around[origin(back)];
        const int k = place[back];
        return list[(k + static_cast<int>(list.size()) - 1) % list.size()];
    };

    std::vector<CHatchLoop> cycles;
    std::vector<bool> used(2 * edges.size(), false);
    for (size_t h0 = 0; h0 < 2 * edges.size(); ++h0) {
        if (!alive[h0 / 2] || used[h0])
            continue;
        CHatchLoop cycle;
        int h = static_cast<int>(h0);
        // Each half-edge has one successor and one predecessor, so the walk closes where it began;
        // the guard bounds it regardless.
        for (size_t guard = 0; !used[h] && guard <= 2 * edges.size(); ++guard) {
            used[h] = true;
            const Edge& e = edges[h / 2];
            // Each edge leaves out its last point in walking order, because the next edge starts
            // with it. The cycle is closed implicitly.
            if (h % 2)
                cycle.insert(cycle.end(), e.points.rbegin(), e.points.rend() - 1);
            else
                cycle.insert(cycle.end(), e.points.begin(), e.points.end() - 1);
            h = next(h);
        }
        if (cycle.size() >= 2)
            cycles.push_back(std::move(cycle));
    }

    // The face: the smallest counter-clockwise cycle round p.
    int face = -1;
    double faceArea = 0;
    for (size_t k = 0; k < cycles.size(); ++k) {
        const double area = SignedArea(cycles[k]);
        // Nested faces can both hold p, as a square and a circle drawn inside it do, and the
        // smaller one is the area nearest round p.
        if (area > 0 && (face < 0 || area < faceArea) && Inside(cycles[k], p)) {
            face = static_cast<int>(k);
            faceArea = area;
        }
    }
    if (face < 0)
        return false;
    loops.push_back(cycles[face]);
    // The outlines of what lies inside it apart from it: clockwise cycles
    // that do not hold p, inside the face.
    for (size_t k = 0; k < cycles.size(); ++k) {
        // Take a 10 by 10 square with a 2 by 2 one inside and p between them: the cycles have
        // areas 100, -100, 4 and -4. The face is 100; -100 holds p and is the face's own outer
        // side, 4 has the wrong sign, and only -4 is added.
        const double area = SignedArea(cycles[k]);
        if (area < 0 && -area < faceArea && !Inside(cycles[k], p) &&
            Inside(cycles[face], cycles[k].front()))
            loops.push_back(cycles[k]);
    }
    return true;
}
