/*
 * Wraps a vector of points behind an int-indexed list that keeps the order of appending and can be
 * walked with range-for.
 */
#pragma once

#include <vector>

#include "geometry/Point2D.h"

// Points collected in the order they were appended; intersection routines add at the tail.
class CPointList {
public:
    using const_iterator = std::vector<CPoint2D>::const_iterator;
    using iterator = std::vector<CPoint2D>::iterator;

    // May reallocate, so references and iterators taken earlier must not be used afterwards.
    void AddTail(const CPoint2D& p) { m_points.push_back(p); }
    int GetCount() const { return static_cast<int>(m_points.size()); }
    bool IsEmpty() const { return m_points.empty(); }
    void RemoveAll() { m_points.clear(); }

    // The index is not checked; it must lie in 0 to GetCount() - 1.
    CPoint2D& operator[](int index) { return m_points[static_cast<std::size_t>(index)]; }
    const CPoint2D& operator[](int index) const {
        return m_points[static_cast<std::size_t>(index)];
    }

    iterator begin() { return m_points.begin(); }
    iterator end() { return m_points.end(); }
    const_iterator begin() const { return m_points.begin(); }
    const_iterator end() const { return m_points.end(); }

private:
    std::vector<CPoint2D> m_points;
};
