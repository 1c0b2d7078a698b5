#pragma once

#include "geometry/Curve2D.h"

#include <vector>

// A curve of the path with the widths a polyline gives it at its ends,
// running linearly with u between them.
struct CChainPiece {
    CCurve2D curve;
    double startWidth = 0.0;
    double endWidth = 0.0;

    double WidthAt(double u) const { return startWidth + (endWidth - startWidth) * u; }
};

// A path of curves, each starting where the one before ends: a line, an arc,
// a circle (one closed piece) or a polyline. The chain parameter s runs from 0
// to Span(), piece i from i to i + 1 with its u = s - i. A closed chain's
// last piece ends where its first starts (a circle's one piece ends where it
// starts), and its parameters go round: s and s + Span() are one point.
class CCurveChain {
public:
    CCurveChain() = default;
    explicit CCurveChain(const CCurve2D& curve, bool closedChain = false) {
        pieces.push_back({curve});
        closed = closedChain;
    }

    double Span() const { return static_cast<double>(pieces.size()); }
    bool IsEmpty() const { return pieces.empty(); }
    // Piece and u of s (s brought into [0, Span()] on a closed chain).
    int PieceAt(double s, double& u) const;
    CPoint2D PointAt(double s) const;
    CPoint2D TangentAt(double s) const;
    CPoint2D Start() const { return pieces.front().curve.Start(); }
    CPoint2D End() const { return pieces.back().curve.End(); }
    // s of the chain's point nearest p.
    double NearestParameter(const CPoint2D& p) const;
    // The part from s0 to s1 (s0 < s1), an open chain. On a closed chain s1
    // may run on past Span(), round to s0 + Span() at most.
    CCurveChain Sub(double s0, double s1) const;
    CBox2D Extents() const;

    std::vector<CChainPiece> pieces;
    bool closed = false;
};

// The chain parameters where edge crosses the chain, in increasing order, the
// points where two pieces meet counted once.
std::vector<double> ChainCrossings(const CCurveChain& chain, const CCurve2D& edge);

// Which side of the chain p lies on: +1 left of the direction of travel at
// its nearest point, -1 right, 0 on it.
int SideOf(const CCurveChain& chain, const CPoint2D& p);

// p reflected in the line through a and b (a != b).
CPoint2D MirrorPoint(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b);
