#pragma once

#include "drawing/document/EntityList.h"

#include <cstddef>
#include <cstdint>

// Order keys that compare as the entities stand in the document's list, so
// that a handful of entities found by position (the spatial index) can be put
// back into drawing order without walking the list. Keys are spaced apart:
// appending takes the tail's key plus a step, inserting between two entities
// takes the middle of their keys. Only when two neighbours have no key left
// between them is a stretch around the new entity renumbered evenly; the
// stretch doubles until it has room for at least as many free keys per gap
// as it holds entities, so inserting in one place over and over costs a
// logarithmic share of the list, never the whole of it each time.
class CDrawOrder {
public:
    static constexpr std::uint64_t kStep = std::uint64_t{1} << 32;
    // Keys live below kEnd; a fresh list starts in the middle of the range,
    // so that sending to the back has room below.
    static constexpr std::uint64_t kEnd = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kFirst = std::uint64_t{1} << 62;

    // Numbers the whole list evenly.
    static void NumberAll(const CEntityList& list);
    // The keys NumberAll gives a list of count entities, from the head on,
    // for a walk of the list that does more on its way.
    class CEvenKeys {
    public:
        explicit CEvenKeys(std::size_t count);
        std::uint64_t Next() {
            const std::uint64_t key = m_key;
            m_key += m_step;
            return key;
        }

    private:
        std::uint64_t m_key, m_step;
    };
    // What NumberInserted had to renumber besides the entity itself.
    struct Renumbered {
        POSITION first = nullptr; // null: nothing
        int count = 0;
        bool all = false; // the whole list
    };
    // Gives the entity at pos a key between its neighbours' keys.
    static Renumbered NumberInserted(const CEntityList& list, POSITION pos);
    // True when the list's keys strictly increase (for tests).
    static bool IsConsistent(const CEntityList& list);

    static bool IsBefore(const CEntity& a, const CEntity& b) { return a.drawOrder < b.drawOrder; }

private:
    static Renumbered Renumber(const CEntityList& list, POSITION pos);
};
