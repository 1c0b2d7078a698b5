/*
 * Keeps the drawOrder keys of the entities rising along the list. NumberInserted reads just the
 * two neighbours' keys and writes one; when no key is free between them, Renumber respaces a
 * growing stretch, with NumberAll as its last resort. The entity must already be in the list, and
 * its neighbours numbered.
 */
#include "drawing/document/index/DrawOrder.h"

#include <algorithm>

namespace {
// At the head 0 stands in as the lower bound, as kEnd does past the tail in KeyAfter; new keys
// fall strictly between the bounds.
std::uint64_t KeyBefore(const CEntityList& list, POSITION pos) {
    POSITION p = pos;
    list.GetPrev(p);
    return p ? list.GetAt(p)->drawOrder : 0;
}

std::uint64_t KeyAfter(const CEntityList& list, POSITION pos) {
    POSITION p = pos;
    list.GetNext(p);
    return p ? list.GetAt(p)->drawOrder : CDrawOrder::kEnd;
}

// Spreads the keys of first..last (count entities) evenly over (low, high).
void Spread(const CEntityList& list, POSITION first, int count, std::uint64_t low,
            std::uint64_t high) {
    // Three entities over (0, 100) get 25, 50 and 75. With high - low below count + 1 the gap
    // would be 0 and the keys equal, so callers check the room first.
    const std::uint64_t gap = (high - low) / static_cast<std::uint64_t>(count + 1);
    std::uint64_t key = low;
    POSITION p = first;
    for (int i = 0; i < count; ++i) {
        key += gap;
        list.GetNext(p)->drawOrder = key;
    }
}
} // namespace

// Beyond about a billion entities the steps shrink to fit the range.
CDrawOrder::CEvenKeys::CEvenKeys(std::size_t count)
    : m_key(kFirst),
      m_step(count < (kEnd - kFirst) / kStep ? kStep : (kEnd - kFirst) / (count + 1)) {}

void CDrawOrder::NumberAll(const CEntityList& list) {
    CEvenKeys keys(static_cast<std::size_t>(list.GetCount()));
    for (CEntity* e : list)
        e->drawOrder = keys.Next();
}

CDrawOrder::Renumbered CDrawOrder::NumberInserted(const CEntityList& list, POSITION pos) {
    POSITION before = pos, after = pos;
    list.GetPrev(before);
    list.GetNext(after);
    if (!before && !after) {
        list.GetAt(pos)->drawOrder = kFirst;
        return {};
    }
    const std::uint64_t low = before ? list.GetAt(before)->drawOrder : 0;
    const std::uint64_t high = after ? list.GetAt(after)->drawOrder : kEnd;
    const std::uint64_t room = high > low ? high - low : 0;
    // Bounds 10 and 12 leave key 11; 10 and 11 leave none.
    if (room < 2)
        return Renumber(list, pos);
    // At the ends a plain step, so that appending leaves room for later.
    const std::uint64_t half = room / 2;
    std::uint64_t key = low + half;
    // Capping the step at half keeps the key below kEnd, or above 0, near the range's ends.
    if (!after)
        key = low + std::min(kStep, half);
    else if (!before)
        key = high - std::min(kStep, half);
    list.GetAt(pos)->drawOrder = key;
    return {};
}

CDrawOrder::Renumbered CDrawOrder::Renumber(const CEntityList& list, POSITION pos) {
    POSITION first = pos, last = pos;
    int count = 1;
    // Away from the list's ends the stretch holds 5, then 13, then 29 entities.
    for (int want = 2;; want *= 2) {
        // Widen the stretch to about want entities on either side.
        for (int i = 0; i < want; ++i) {
            POSITION before = first;
            list.GetPrev(before);
            if (before) {
                first = before;
                ++count;
            }
            POSITION after = last;
            list.GetNext(after);
            if (after) {
                last = after;
                ++count;
            }
        }
        // Both bounds lie outside the stretch, so the new entity's unset key is not read.
        const std::uint64_t low = KeyBefore(list, first);
        const std::uint64_t high = KeyAfter(list, last);
        const std::uint64_t room = high > low ? high - low : 0;
        const auto n = static_cast<std::uint64_t>(count);
        const bool whole = low == 0 && high == kEnd;
        // Five entities need room for six gaps of 6, so 36.
        if (room / (n + 1) >= n + 1 || (whole && room / (n + 1) >= 1)) {
            Spread(list, first, count, low, high);
            return {first, count, whole};
        }
        if (whole)
            break;
    }
    NumberAll(list);
    return {list.GetHeadPosition(), list.GetCount(), true};
}

bool CDrawOrder::IsConsistent(const CEntityList& list) {
    bool first = true;
    std::uint64_t last = 0;
    for (const CEntity* e : list) {
        // The first flag lets the head hold key 0.
        if (e->drawOrder >= kEnd || (!first && e->drawOrder <= last))
            return false;
        last = e->drawOrder;
        first = false;
    }
    return true;
}
