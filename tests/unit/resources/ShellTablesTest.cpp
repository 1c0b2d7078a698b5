#include "resources/ShellTables.h"
#include "resources/CommandCatalogue.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The program's resources as numbers, which the tables read off the
// catalogue must give back.

TEST(ShellTablesTest, TheToolBarStartsWithTenCommandsAndThePalette) {
    EXPECT_EQ(InitialToolBar(), (std::vector<unsigned>{32776, 32777, 32783, 32781, 32778, 32838,
                                                       32785, 32784, 32791, 32790, 32826}));
}

TEST(ShellTablesTest, TheImagesOfTheStripAreInTheirOrder) {
    // The image at 11 has no command.
    const std::vector<unsigned> expected = {
        32776, 32777, 32783, 32781, 32778, 32838, 32785, 32784, 32791, 32790, 32826, 0,
        32793, 32792, 32814, 32815, 32786, 32825, 32824, 32787, 57604, 32788, 32789, 32827,
        32828, 32829, 32833, 32832, 32836, 32837, 32840, 32822, 32823, 32794};
    EXPECT_EQ(ToolBarImageTable(), expected);
    EXPECT_EQ(ToolBarImageOf(ID_DRAW_TEXT), 12);
    EXPECT_EQ(ToolBarImageOf(ID_DRAWING_SETTINGS), 33);
    EXPECT_EQ(ToolBarImageOf(ID_APP_ABOUT), -1);
    EXPECT_EQ(ToolBarImageOf(0), -1);
}

TEST(ShellTablesTest, ThePaletteHasItsCellsRowByRow) {
    const std::vector<unsigned> expected = {
        57600, 32778, 32791, 32793, 32792, 32827, 32833, 32838, 32776, //
        57604, 32785, 32789, 32788, 32784, 32786, 32832, 0,     32777, //
        32814, 32815, 32828, 32829, 32836, 32837, 32790, 32840, 32822, //
        32783, 32781, 32824, 32825, 32794, 32787, 0,     0,     32823};
    EXPECT_EQ(std::vector<unsigned>(PaletteCommands().begin(), PaletteCommands().end()), expected);
}

TEST(ShellTablesTest, TheHelpAnchorsFollowThePalette) {
    // Parallel to the palette; nullptr for the empty cells.
    const char* const expected[kPaletteCells] = {"",
                                                 "create_lines",
                                                 "create_solids",
                                                 "create_texts",
                                                 "insert_blocks",
                                                 "",
                                                 "create_ellipses_center_axis_angles",
                                                 "",
                                                 "", //
                                                 "",
                                                 "create_circles_radius_point",
                                                 "create_circles_three_points",
                                                 "create_circles_diameter_points",
                                                 "create_arcs_center_start_end",
                                                 "create_arcs_three_points",
                                                 "create_ellipses_axis_angles",
                                                 nullptr,
                                                 "", //
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "", //
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 nullptr,
                                                 nullptr,
                                                 ""};
    for (int i = 0; i < kPaletteCells; ++i) {
        const CCommandInfo* c = FindCommand(PaletteCommands()[static_cast<size_t>(i)]);
        if (!expected[i]) {
            EXPECT_EQ(c, nullptr) << "cell " << i;
            continue;
        }
        ASSERT_NE(c, nullptr) << "cell " << i;
        EXPECT_STREQ(c->help, expected[i]) << "cell " << i;
    }
}

TEST(ShellTablesTest, OnlyTheModifyCommandsOfThePaletteNeedAnEntity) {
    std::vector<unsigned> needing;
    for (unsigned id : PaletteCommands())
        if (NeedsEntities(id))
            needing.push_back(id);
    std::sort(needing.begin(), needing.end());
    EXPECT_EQ(needing,
              (std::vector<unsigned>{32790, 32814, 32815, 32828, 32829, 32836, 32837, 32840}));
}

TEST(ShellTablesTest, ThePromptBarHasItsThreeButtons) {
    EXPECT_EQ(PromptBarButtons(), (std::vector<unsigned>{32818, 32817, 32819}));
}

TEST(ShellTablesTest, TheReplacingCommandsAreTheDrawAndModifyCommandsNewSaveAsOpenUndoAndRedo) {
    std::vector<UINT> ids = ReplacingCommands();
    std::sort(ids.begin(), ids.end());
    std::vector<UINT> expected = {
        57600, 32778, 32785, 32789, 32788, 32784, 32786, 32814, 32792, 57604, 32791, 32793, 32790,
        32815, 32828, 32827, 32829, 32833, 32832, 32836, 32837, 32838, 32840, 32781, ID_FILE_OPEN,
        ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_CLEAR, ID_EDIT_SELECT_ALL,
        // Mirror, Offset, Trim, Extend and Stretch.
        ID_MODIFY_MIRROR, ID_MODIFY_OFFSET, ID_MODIFY_TRIM, ID_MODIFY_EXTEND, ID_MODIFY_STRETCH,
        // Hatching.
        ID_DRAW_HATCH,
        // Fillet, Chamfer, Break, Explode, the arrays, the inquiries.
        ID_MODIFY_FILLET, ID_MODIFY_CHAMFER, ID_MODIFY_BREAK, ID_MODIFY_EXPLODE,
        ID_MODIFY_ARRAY_RECT, ID_MODIFY_ARRAY_POLAR, ID_INQUIRY_DISTANCE, ID_INQUIRY_AREA,
        ID_INQUIRY_LIST,
        // The dimension commands.
        ID_DIM_LINEAR, ID_DIM_HORIZONTAL, ID_DIM_VERTICAL, ID_DIM_ALIGNED, ID_DIM_RADIUS,
        ID_DIM_DIAMETER, ID_DIM_ANGULAR, ID_DIM_LEADER};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);
}

TEST(ShellTablesTest, TableOneTwentyEightHasItsSixKeysAndOursComeBeside) {
    auto entries = [](std::span<const ACCEL> table) {
        std::vector<std::string> out;
        for (const ACCEL& a : table)
            out.push_back(std::to_string(a.fVirt) + "+" + char(a.key) + "=" +
                          std::to_string(a.cmd));
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::string ctrl = std::to_string(FVIRTKEY | FCONTROL) + "+";
    const std::string ctrlShift = std::to_string(FVIRTKEY | FCONTROL | FSHIFT) + "+";
    std::vector<std::string> table128 = {ctrl + "C=57634", ctrl + "X=57635", ctrl + "V=57637",
                                         ctrl + "Z=57643", ctrl + "N=57600", ctrl + "Q=57665"};
    std::sort(table128.begin(), table128.end());
    EXPECT_EQ(entries(MainAccelerators()), table128);
    std::vector<std::string> all = table128;
    for (const std::string& ours :
         {ctrl + "P=57607", ctrl + "W=1", ctrl + "O=57601", ctrl + "Y=57644", ctrlShift + "Z=57644",
          ctrl + "S=57603", ctrlShift + "S=57604", ctrl + "A=57642",
          std::to_string(FVIRTKEY) + "+" + char(VK_DELETE) + "=57632",
          // Object snap, the grid, ortho and grid snap.
          std::to_string(FVIRTKEY) + "+" + char(VK_F3) + "=32822",
          std::to_string(FVIRTKEY) + "+" + char(VK_F7) + "=32776",
          std::to_string(FVIRTKEY) + "+" + char(VK_F8) + "=33009",
          std::to_string(FVIRTKEY) + "+" + char(VK_F9) + "=32777"})
        all.push_back(ours);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(entries(AllAccelerators()), all);
}

} // namespace
