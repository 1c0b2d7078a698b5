/*
 * Checks the colour picker's geometry and its selection without a window. The picture is a strip
 * of single colours above a grid of 24 columns and 10 rows holding colours 10 to 249; the
 * high-resolution picture is twice as wide and high. Pen positions go through the hit test to a
 * colour, and a changed choice reports areas to repaint through one callback and the change itself
 * through another. The tests replace both callbacks with recorders and compare exact rectangles,
 * so a change to cell sizes shows up here at once.
 */
#include "dialogs/ColourPicker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct HitCase {
    const char* name;
    bool highResolution;
    int x, y;
    int colour; // 0: nothing
};
// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class ColourPickerHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(ColourPickerHitTest, FindsTheColourUnderThePen) {
    const HitCase& c = GetParam();
    CColourPicker picker(c.highResolution);
    // A point outside every cell gives an empty optional, which becomes 0 here; 0 is not a colour
    // the picker can show.
    std::optional<int> hit = picker.HitTest(c.x, c.y);
    EXPECT_EQ(hit.value_or(0), c.colour);
}

// At normal resolution grid cells are 9 by 10 pixels and start at y 15. In the first column, y 67
// is (67 - 15) / 10 = row 5, colour 11, while row 0 holds 18, so colours do not simply count
// downwards. Strip cells are 14 wide: 90 / 14 is position 6, colour 7, and 201 / 14 is position
// 14, colour 255. Edge cases sit on the last pixel inside, such as 215 and 114, or the first
// outside, 216 and 115.
INSTANTIATE_TEST_SUITE_P(Cases, ColourPickerHitTest,
                         ::testing::Values(HitCase{"TopLeftGridCell", false, 0, 15, 18},
                                           HitCase{"RowFiveOfTheFirstColumn", false, 4,
                                                   15 + 5 * 10 + 2, 11},
                                           HitCase{"BottomRightGridCell", false, 215, 114, 249},
                                           HitCase{"StripAt90", false, 90, 5, 7},
                                           HitCase{"StripAt110", false, 110, 5, 8},
                                           HitCase{"StripFirst", false, 0, 0, 1},
                                           HitCase{"StripLastGrey", false, 14 * 14 + 5, 7, 255},
                                           HitCase{"BeyondTheStrip", false, 15 * 14 + 5, 7, 0},
                                           HitCase{"RightOfTheGrid", false, 216, 50, 0},
                                           HitCase{"BelowTheGrid", false, 10, 115, 0},
                                           HitCase{"HighResTopLeft", true, 0, 30, 18},
                                           HitCase{"HighResBottomRight", true, 431, 229, 249},
                                           HitCase{"HighResStripWhite", true, 6 * 29 + 2, 10, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColourPicker, GridLayoutAndItsInverseAgreeForEveryGridColour) {
    for (int k = 10; k <= 249; ++k) {
        // Starting from -1 makes a cell that GridCell failed to set show up as a wrong colour.
        int c = -1, r = -1;
        CColourPicker::GridCell(k, c, r);
        EXPECT_EQ(CColourPicker::GridColour(c, r), k) << k;
        CColourPicker picker;
        RECT cell = picker.CellRect(k);
        // A cell's left and top edges belong to it, so its first pixel must already hit it.
        EXPECT_EQ(picker.HitTest(cell.left, cell.top).value_or(0), k) << k;
    }
}

TEST(ColourPicker, EveryStripColourIsHitAtItsCellsCentre) {
    for (bool high : {false, true}) {
        CColourPicker picker(high);
        for (int p = 0; p < CColourPicker::kStripCells; ++p) {
            int k = CColourPicker::StripColour(p);
            RECT cell = picker.CellRect(k);
            // For strip cells the centre is tested, not the corner as for the grid: the frame of
            // position 9 starts at 131, while its hit area starts at 9 * 14 = 126.
            EXPECT_EQ(picker.HitTest((cell.left + cell.right) / 2, 1).value_or(0), k)
                << p << " " << high;
        }
    }
}

TEST(ColourPicker, PictureSizesFollowTheResolution) {
    EXPECT_EQ(CColourPicker(false).Width(), 216);
    EXPECT_EQ(CColourPicker(false).Height(), 115);
    EXPECT_EQ(CColourPicker(true).Width(), 432);
    EXPECT_EQ(CColourPicker(true).Height(), 230);
}

TEST(ColourPicker, SetColourTwoHundredFiftyFramesTheTenthStripCell) {
    CColourPicker picker;
    std::vector<RECT> repainted;
    picker.invalidate = [&](const RECT& r) { repainted.push_back(r); };
    picker.SetColour(250);
    // The old choice (41) was in the grid: everything, and the strip for the new one.
    ASSERT_EQ(repainted.size(), 2u);
    EXPECT_EQ(repainted[0], (RECT{0, 0, 216, 115}));
    EXPECT_EQ(repainted[1], (RECT{0, 0, 215, 15}));
    std::vector<CColourPicker::Frame> frames = picker.SelectionFrames();
    // A strip choice is framed three times, each frame one pixel further in, white outside and
    // black next, so that it shows on any cell colour.
    ASSERT_EQ(frames.size(), 3u);
    // Position 9: 9 * 14 + 15 / 3 = 131.
    EXPECT_EQ(frames[0].rect, (RECT{131, 0, 146, 15}));
    EXPECT_EQ(frames[0].colour, 0xFFFFFFu);
    EXPECT_EQ(frames[1].rect, (RECT{132, 1, 145, 14}));
    EXPECT_EQ(frames[1].colour, 0u);
    EXPECT_EQ(frames[2].rect, (RECT{133, 2, 144, 13}));
}

TEST(ColourPicker, AGridChoiceRepaintsItsCellGrownByAPixel) {
    CColourPicker picker;
    // Set before the recorder is attached, so that just the repaints of the next change are
    // collected.
    picker.SetColour(3);
    std::vector<RECT> repainted;
    picker.invalidate = [&](const RECT& r) { repainted.push_back(r); };
    picker.SetColour(18);
    ASSERT_EQ(repainted.size(), 2u);
    EXPECT_EQ(repainted[0], (RECT{0, 0, 215, 15})); // the old strip frame
    // The cell of colour 18 is 0, 15, 9, 25. One pixel more on each side gives this rectangle,
    // which reaches to x -1 because the cell touches the picture's left edge.
    EXPECT_EQ(repainted[1], (RECT{-1, 14, 10, 26}));
    std::vector<CColourPicker::Frame> frames = picker.SelectionFrames();
    // A grid choice has two frames, the outer one lying just outside the cell, which is why the
    // repaint area must be grown.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].rect, (RECT{-1, 14, 10, 26}));
    EXPECT_EQ(frames[1].rect, (RECT{0, 15, 9, 25}));
}

TEST(ColourPicker, OutOfRangeColoursShowNoFrame) {
    CColourPicker picker;
    // Colours run from 1 to 255, so these are the values just outside and a negative one. They are
    // accepted as a choice but draw no frame.
    for (int k : {0, 256, -1})
        EXPECT_TRUE((picker.SetColour(k), picker.SelectionFrames().empty())) << k;
}

TEST(ColourPicker, ThePenTellsOnlyChangesAndIgnoresTapsOutside) {
    CColourPicker picker;
    int told = 0;
    picker.changed = [&] { ++told; };
    picker.PenAt(0, 15);   // 18
    picker.PenAt(1, 16);   // 18 again
    picker.PenAt(300, 50); // outside
    EXPECT_EQ(picker.Selected(), 18);
    // The second tap falls in the same cell and the third misses the picture, so the callback ran
    // once and the choice stayed.
    EXPECT_EQ(told, 1);
    picker.PenAt(90, 5);
    EXPECT_EQ(picker.Selected(), 7);
    EXPECT_EQ(told, 2);
}

} // namespace
