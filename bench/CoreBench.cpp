// Costs that grow with the size of a drawing: table lookups, list walks, the
// archive's value reads and the nearest-entity query behind every pick.
#include "core/Archive.h"
#include "core/NameMap.h"
#include "drawing/document/EntityList.h"
#include "geometry/Geometry.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {
// A bare point whose nearest-point answer is one distance, so a query over many of them costs
// little beyond the list walk and the virtual calls.
class CDot : public CEntity {
public:
    explicit CDot(const CPoint2D& p) : at(p) {}
    void Translate(const CPoint2D& v) override { at += v; }
    void Transform(const CTransform2D& t) override { t.Apply(at); }
    void Rotate(const CRotation2D& r) override { r.Apply(at); }
    int GetTypeCode() const override { return 1; }
    int Load(CArchive&) override { return 1; }
    int Store(CArchive&) override { return 1; }
    double NearestPoint(const CPoint2D& p, CPoint2D& out) const override {
        out = at;
        return Distance(p, at);
    }
    CPoint2D at;
};

void NameMapLookup(benchmark::State& state) {
    CNameMap<int> map;
    // Every name maps to the address of this one int, since the lookups only need some pointer to
    // find.
    static int value = 0;
    std::vector<CString> names;
    for (int i = 0; i < state.range(0); ++i) {
        names.push_back(CString::Formatted("LAYER-%d", i));
        map.SetAt(names.back(), &value);
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.Find(names[i]));
        // Steps through the names in insertion order and wraps: with 17 names, index 16 is
        // followed by 0. The modulo needs at least one name.
        i = (i + 1) % names.size();
    }
}
BENCHMARK(NameMapLookup)->Arg(17)->Arg(1000);

void NearestPointAll(benchmark::State& state) {
    CEntityList list;
    // Dots fill a grid of 1000 columns, row by row: i = 2345 would land at (345, 2). 100000 dots
    // make 100 rows, so the query at (500.5, 50.5) falls midway between four dots.
    for (int i = 0; i < state.range(0); ++i)
        list.AddTail(new CDot(CPoint2D(i % 1000, i / 1000)));
    for (auto _ : state) {
        CPoint2D out;
        benchmark::DoNotOptimize(list.NearestPointAll(CPoint2D(500.5, 50.5), out));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(NearestPointAll)->Arg(100000);

void ArchiveReadDoubles(benchmark::State& state) {
    std::vector<std::uint8_t> bytes;
    {
        // The inner block destroys the writer before any reader opens the bytes.
        CArchive out(bytes, CArchive::store);
        for (int i = 0; i < 100000; ++i)
            out << static_cast<double>(i);
    }
    for (auto _ : state) {
        // A new reader per pass starts again at the first value; the count read must match the
        // 100000 written.
        CArchive in(bytes);
        double sum = 0;
        for (int i = 0; i < 100000; ++i)
            sum += in.ReadF64();
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes.size()));
}
BENCHMARK(ArchiveReadDoubles);
} // namespace
