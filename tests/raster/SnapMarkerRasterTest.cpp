/*
 * Draws snap markers over a small sheet and compares it pixel by pixel with a sheet that has none.
 * A parameterised test takes each kind in kKinds and checks how far the marker reaches and that a
 * second draw undoes the first; a plain test compares the pixel sets of the kinds with one
 * another. Both rely on a new Sheet starting with the same pixels, so a difference comes from the
 * marker.
 */
#include "display/SnapMarker.h"
#include "raster/support/Canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr SnapMode kKinds[] = {kSnapEnd,      kSnapMid,          kSnapCentre,
                               kSnapQuadrant, kSnapIntersection, kSnapPerpendicular,
                               kSnapTangent,  kSnapNearest,      kSnapInsertion};
constexpr POINT kAt{20, 20};

// A sheet with something drawn under the marker.
struct Sheet : Canvas {
    Sheet() : Canvas(41, 41, 0xFFFFFF) {
        dc.SelectPen(CPen{0x202020, 1});
        // At x = 20 the line is at 3 + 20 * 34 / 41, about 19.6, so it runs through the marker's
        // point.
        dc.MoveTo(0, 3);
        dc.LineTo(41, 37);
    }
};

std::set<std::pair<int, int>> Changed(const Canvas& before, const Canvas& after) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x)
            if (before.At(x, y) != after.At(x, y))
                out.insert({x, y});
    return out;
}

class SnapMarkerTest : public ::testing::TestWithParam<SnapMode> {};

// The marker shows round its point only, and drawing it again leaves the
// picture as it was, the entities under it included.
TEST_P(SnapMarkerTest, TheMarkerShowsRoundItsPointAndErasesCleanly) {
    const Sheet before;
    Sheet sheet;
    DrawSnapMarker(sheet.dc, kAt, GetParam());
    const auto changed = Changed(before, sheet);
    EXPECT_GE(changed.size(), 12u);
    for (const auto& [x, y] : changed) {
        EXPECT_LE(std::abs(x - kAt.x), kSnapMarkerReach) << x << ", " << y;
        EXPECT_LE(std::abs(y - kAt.y), kSnapMarkerReach) << x << ", " << y;
    }
    // The marker must put the raster operation back, or later drawing on this dc would be combined
    // wrongly.
    EXPECT_EQ(sheet.dc.GetROP2(), R2_COPYPEN);
    DrawSnapMarker(sheet.dc, kAt, GetParam());
    EXPECT_EQ(sheet.Bytes(), before.Bytes());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SnapMarkerTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::to_string(info.param); });

// Each kind has a shape of its own, and no catch draws nothing.
TEST(SnapMarker, EveryKindHasItsOwnShape) {
    const Sheet blank;
    std::vector<std::set<std::pair<int, int>>> shapes;
    for (SnapMode kind : kKinds) {
        Sheet sheet;
        DrawSnapMarker(sheet.dc, kAt, kind);
        shapes.push_back(Changed(blank, sheet));
    }
    // Starting j at i + 1 compares each pair once, 36 pairs for the nine kinds.
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j)
            EXPECT_NE(shapes[i], shapes[j]) << kKinds[i] << " looks like " << kKinds[j];
    Sheet none;
    DrawSnapMarker(none.dc, kAt, kSnapNone);
    EXPECT_EQ(none.Bytes(), blank.Bytes());
}

} // namespace
