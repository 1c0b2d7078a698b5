/*
 * Trims and stretches chains and finds how far a curve can be extended. Trimming sorts the cuts,
 * finds the two around the picked parameter and lets Sub build what remains. Extending only
 * chooses a parameter and leaves the curve as it is, while stretching edits a copy piece by piece.
 * One shared tolerance decides when a cut lies at an end or on the pick.
 */
#include "geometry/ChainEdit.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTol = kCurveParameterTolerance;

CCurve2D Translated(CCurve2D c, const CPoint2D& v) {
    c.a += v;
    c.b += v;
    c.centre += v;
    return c;
}
} // namespace

bool TrimChain(const CCurveChain& chain, const std::vector<double>& cuts, double pick,
               std::vector<CCurveChain>& kept) {
    kept.clear();
    const double n = chain.Span();
    std::vector<double> inside;
    for (double s : cuts) {
        if (chain.closed) {
            s = std::fmod(s, n);
            if (s < 0)
                s += n;
        } else if (s <= kTol || s >= n - kTol) {
            continue;
        }
        inside.push_back(s);
    }
    std::sort(inside.begin(), inside.end());
    for (double s : inside)
        if (std::fabs(s - pick) <= kTol)
            return false;
    if (chain.closed) {
        // Cuts that all coincide bound no stretch, however many there are.
        if (inside.size() < 2 || inside.back() - inside.front() <= kTol)
            return false;
        pick = std::fmod(pick, n);
        if (pick < 0)
            pick += n;
        // The neighbours of pick going round.
        double lo = inside.back() - n, hi = inside.front() + n;
        for (double s : inside) {
            if (s < pick)
                lo = s;
            else if (s > pick) {
                hi = s;
                break;
            }
        }
        // With span 4, cuts 1 and 3 and pick 3.5, lo is 3 and hi is 1 + 4 = 5; Sub(5, 7) is then
        // the part from 1 to 3.
        kept.push_back(chain.Sub(hi, lo + n));
        return true;
    }
    double lo = 0.0, hi = n;
    for (double s : inside) {
        if (s < pick)
            lo = s;
        else if (s > pick) {
            hi = s;
            break;
        }
    }
    if (lo == 0.0 && hi == n)
        return false;
    if (lo > 0.0)
        kept.push_back(chain.Sub(0.0, lo));
    if (hi < n)
        kept.push_back(chain.Sub(hi, n));
    return true;
}

bool ExtensionParameter(const CCurve2D& curve, bool atEnd, const std::vector<double>& us,
                        double& grownTo) {
    if (curve.IsClosed())
        return false;
    const double period = curve.Period();
    bool found = false;
    double best = 0.0;
    for (double u : us) {
        double v = u;
        // On an arc, values between 1 and the period lie in its gap, reachable from either end.
        // Going back from the start they count negative: on a half circle, period 2, 1.75 becomes
        // -0.25.
        if (curve.IsArc()) {
            // Beyond the end going on, or before the start going back, within
            // the rest of the turn.
            if (!(v > 1 + kTol && v < period - kTol))
                continue;
            if (!atEnd)
                v -= period;
        } else if (atEnd ? !(v > 1 + kTol) : !(v < -kTol)) {
            continue;
        }
        // The nearest crossing is the smallest value beyond the end, but the largest one before
        // the start.
        if (!found || (atEnd ? v < best : v > best)) {
            best = v;
            found = true;
        }
    }
    if (found)
        grownTo = best;
    return found;
}

CCurveChain StretchChain(const CCurveChain& chain, const CBox2D& box, const CPoint2D& v) {
    CCurveChain out = chain;
    for (CChainPiece& piece : out.pieces) {
        CCurve2D& c = piece.curve;
        // A closed curve starts and ends at the same point, so its ends cannot tell whether it
        // lies in the box; its extents decide, and it moves whole or not at all.
        if (c.IsClosed()) {
            if (box.Contains(c.Extents()))
                c = Translated(c, v);
            continue;
        }
        const CPoint2D s = c.Start(), e = c.End();
        const bool inS = box.Contains(s), inE = box.Contains(e);
        if (!inS && !inE)
            continue;
        if (inS && inE) {
            c = Translated(c, v);
        } else if (c.IsSegment()) {
            (inS ? c.a : c.b) += v;
        } else if (c.IsCircular()) {
            // A mirrored frame (ratio -1) turns the other way in the plane.
            const double sweep = c.ratio < 0 ? -c.Sweep() : c.Sweep();
            // ArcFromEnds builds a frame of ratio 1, so the sign of the sweep alone has to carry
            // the direction in the plane.
            c = CCurve2D::ArcFromEnds(inS ? s + v : s, inE ? e + v : e, sweep);
        }
    }
    return out;
}
