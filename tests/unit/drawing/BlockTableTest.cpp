/*
 * Exercises CBlockTable: blocks are created from entity lists, looked up and deleted under names
 * in any case, and copied between tables. The tests tell clones from shared objects by comparing
 * pointers, and replaced blocks from kept ones by their entity counts.
 */
#include "drawing/document/DrawingSettings.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/BlockDef.h"

#include <gtest/gtest.h>

namespace {
// Shared by all the lines made here and, being static, outlives them.
CDrawingSettings settings;

// A list of n distinct lines, whose count later tells which list a block was made from.
struct Lines {
    Lines(int n) {
        for (int i = 0; i < n; ++i)
            list.AddTail(new CLineEntity(settings, i, 0, i, 1));
    }
    CEntityList list{true};
};
} // namespace

TEST(CBlockTable, NamesAreCaseInsensitiveAndKeepTheirSpelling) {
    CBlockTable table;
    Lines two(2), three(3);
    CBlockDef* upper = table.CreateBlock("DOOR", two.list, CPoint2D(1, 1), CPoint2D(5, 5));
    EXPECT_EQ(table.FindBlock("door"), upper);
    EXPECT_EQ(upper->entities.GetCount(), 2);
    EXPECT_NE(upper->entities.GetHead(), two.list.GetHead()); // cloned

    // The same name in another case replaces the block instead of adding one. The pointer upper is
    // not used after this call.
    CBlockDef* lower = table.CreateBlock("door", three.list, CPoint2D(2, 2), CPoint2D(6, 6));
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table.FindBlock("DOOR"), lower);
    EXPECT_EQ(lower->name, CString("door"));
    EXPECT_EQ(lower->entities.GetCount(), 3);
    EXPECT_EQ(lower->basePoint, CPoint2D(2, 2));
    EXPECT_EQ(lower->frameSize, CPoint2D(6, 6));
    EXPECT_NE(table.Find("DOOR"), nullptr); // the key is upper-cased

    table.DeleteBlock("Door");
    EXPECT_EQ(table.FindBlock("door"), nullptr);
    table.DeleteBlock("absent"); // nothing happens
    EXPECT_TRUE(table.IsEmpty());
}

TEST(CBlockTable, RecreatingFromItsOwnEntitiesKeepsThem) {
    CBlockTable table;
    Lines two(2);
    CBlockDef* def = table.CreateBlock("B", two.list, CPoint2D(), CPoint2D());
    // The source list belongs to the very block that this call replaces, so its entities have to
    // be cloned before the old block goes. The pointer def is not used afterwards.
    CBlockDef* again = table.CreateBlock("b", def->entities, CPoint2D(), CPoint2D());
    EXPECT_EQ(again->entities.GetCount(), 2);
}

TEST(CBlockTable, CopyMissingBlocksAddsOnlyAbsentNames) {
    CBlockTable mine, theirs;
    Lines one(1), two(2);
    CBlockDef* kept = mine.CreateBlock("Shared", one.list, CPoint2D(), CPoint2D());
    theirs.CreateBlock("SHARED", two.list, CPoint2D(), CPoint2D());
    theirs.CreateBlock("Window", two.list, CPoint2D(3, 3), CPoint2D(1, 2));

    mine.CopyMissingBlocks(theirs);
    EXPECT_EQ(mine.GetCount(), 2);
    // SHARED matches Shared, so the existing block stays, with its one line rather than the other
    // table's two.
    EXPECT_EQ(mine.FindBlock("shared"), kept);
    EXPECT_EQ(kept->entities.GetCount(), 1);
    CBlockDef* window = mine.FindBlock("WINDOW");
    ASSERT_NE(window, nullptr);
    // The copied block is an object of its own, not one shared by both tables.
    EXPECT_NE(window, theirs.FindBlock("Window"));
    EXPECT_EQ(window->name, CString("Window"));
    EXPECT_EQ(window->basePoint, CPoint2D(3, 3));
    EXPECT_EQ(window->entities.GetCount(), 2);
}
