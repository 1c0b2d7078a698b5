/*
 * Drives the block insert dialog over a small block table, partly by filling its controls directly
 * and partly by a script. The script's commands are lined up before DoModal, and the outcome is
 * checked after it returns.
 */
#include "dialogs/BlockInsertDlg.h"
#include "drawing/tables/BlockDef.h"
#include "interaction/ScriptFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class BlockInsertDlgTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // The names are out of order and two start with *FLD, so both sorting and filtering have
        // something to do.
        for (const char* name : {"window", "Door", "*FLD1", "*FLD2", "Bath"})
            blocks.SetAt(name, new CBlockDef(name, CPoint2D(0, 0), CPoint2D(1, 1)));
    }
    CBlockTable blocks;
};

TEST_F(BlockInsertDlgTest, ListsTheBlocksSortedWithoutFreeLineGroups) {
    CBlockInsertDlg dlg(blocks);
    dlg.FillControls();
    std::vector<CString> expected = {"Bath", "Door", "window"};
    EXPECT_EQ(dlg.items, expected);
    EXPECT_EQ(dlg.selected, 0); // the first name, where a user expects it
}

TEST_F(BlockInsertDlgTest, ABrowsedPathIsAddedOnceAndReturned) {
    CBlockInsertDlg dlg(blocks);
    int asked = 0;
    // Stands in for the file chooser and counts how often it is asked.
    dlg.browse = [&] {
        ++asked;
        return CString("/home/u/parts.korvexDWG");
    };
    script.Command(&dlg, IDC_BI_BROWSE);
    script.Command(&dlg, IDC_BI_BROWSE);
    std::size_t count = 0;
    // Takes the size at this point of the script, after both browses and before OK.
    script.Call([&] { count = dlg.items.size(); });
    script.Command(&dlg, IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(asked, 2);
    // Three listed blocks and the path, which the second browse did not add again.
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(dlg.Result(), CString("/home/u/parts.korvexDWG"));
}

TEST_F(BlockInsertDlgTest, ACancelledBrowseChangesNothing) {
    CBlockInsertDlg dlg(blocks);
    // An empty string is what a cancelled browse returns; the first name stays selected.
    dlg.browse = [] { return CString(); };
    script.Command(&dlg, IDC_BI_BROWSE);
    script.Command(&dlg, IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.items.size(), 3u);
    EXPECT_EQ(dlg.Result(), CString("Bath"));
}

TEST_F(BlockInsertDlgTest, OnlyFreeLineGroupsLeaveAnEmptyList) {
    CBlockTable only;
    only.SetAt("*FLD1", new CBlockDef("*FLD1", CPoint2D(0, 0), CPoint2D(1, 1)));
    CBlockInsertDlg dlg(only);
    dlg.FillControls();
    EXPECT_TRUE(dlg.items.empty());
    // With nothing to select the index is -1 and not 0.
    EXPECT_EQ(dlg.selected, -1);
}

} // namespace
