/*
 * Keeps one DXF record as its pairs in file order and looks values up by code, converting text to
 * a number on each request. Lookups scan from the front and return the first match, so repeated
 * codes have to be walked through the pairs themselves.
 */
#pragma once

#include "geometry/Point2D.h"
#include "persistence/DxfReader.h"

#include <string_view>
#include <vector>

namespace kvx::dxfimport {

struct Pair {
    int code;
    // A view, not a copy: the characters must outlive the record.
    std::string_view value;
};

// One record: the pairs after its 0 group, up to the next.
class CRecord {
public:
    std::string_view type;
    std::vector<Pair> pairs;
    // The line of its type's name.
    size_t line = 0;

    const Pair* Find(int code) const {
        for (const Pair& p : pairs)
            if (p.code == code)
                return &p;
        return nullptr;
    }
    bool Has(int code) const { return Find(code) != nullptr; }
    double Real(int code, double otherwise = 0.0) const {
        const Pair* p = Find(code);
        return p ? RealOf(*p) : otherwise;
    }
    long long Int(int code, long long otherwise = 0) const {
        const Pair* p = Find(code);
        return p ? IntOf(*p) : otherwise;
    }
    std::string_view Text(int code) const {
        const Pair* p = Find(code);
        return p ? p->value : std::string_view();
    }
    // Y sits ten codes above X: Point(11) reads 11 and 21, each with its own fallback.
    CPoint2D Point(int code, const CPoint2D& otherwise = CPoint2D(0, 0)) const {
        return CPoint2D(Real(code, otherwise.x), Real(code + 10, otherwise.y));
    }
    static double RealOf(const Pair& p) { return DxfReal(p.value); }
    static long long IntOf(const Pair& p) { return DxfInteger(p.value); }
};

} // namespace kvx::dxfimport
