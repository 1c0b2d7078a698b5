/*
 * Removes a stretch by collecting what Sub gives for the parts beside it, or for the way round on
 * a closed chain. kept is emptied first and holds nothing after a false return.
 */
#include "geometry/ChainBreak.h"

#include <algorithm>
#include <cmath>

bool BreakChain(const CCurveChain& chain, double s0, double s1, std::vector<CCurveChain>& kept) {
    kept.clear();
    if (chain.IsEmpty())
        return false;
    const double span = chain.Span();
    if (chain.closed) {
        s0 = std::fmod(s0, span);
        s1 = std::fmod(s1, span);
        if (s0 < 0)
            s0 += span;
        if (s1 < 0)
            s1 += span;
        if (s0 == s1)
            return false;
        // The end must lie after the start for Sub: with span 4, s0 = 1 and s1 = 3 the rest runs
        // from 3 to 5, across the joint.
        CCurveChain rest = chain.Sub(s1, s1 > s0 ? s0 + span : s0);
        rest.closed = false;
        kept.push_back(rest);
        return true;
    }
    const double lo = std::clamp(std::min(s0, s1), 0.0, span);
    const double hi = std::clamp(std::max(s0, s1), 0.0, span);
    if (lo > 0)
        kept.push_back(chain.Sub(0, lo));
    if (hi < span)
        kept.push_back(chain.Sub(hi, span));
    const bool whole = kept.size() == 1 && (lo == 0 || hi == span) && lo == hi;
    if (whole || kept.empty()) {
        kept.clear();
        return false;
    }
    return true;
}
