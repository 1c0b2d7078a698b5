/*
 * Checks the pictures drawn for commands: that each one differs from the neutral picture and from
 * the others, and that strips, palette bitmaps and the about picture have their fixed sizes.
 */
#include "UiFixture.h"

#include "resources/CommandIds.h"
#include "resources/ShellTables.h"
#include "shell/CommandIcons.h"

#include <QImage>

#include <set>

namespace {

using CommandIconsTest = UiFixture;

// Converts to QImage because its comparison goes by content.
QImage Picture(unsigned id) {
    return CommandIcon(id, 30).toImage();
}

TEST_F(CommandIconsTest, EveryCommandOfTheBarsAndThePaletteHasAPictureOfItsOwn) {
    std::set<unsigned> ids(kToolBarImageTable.begin(), kToolBarImageTable.end());
    ids.insert(kPaletteCommands.begin(), kPaletteCommands.end());
    ids.insert(kPromptBarButtons.begin(), kPromptBarButtons.end());
    // Id 0 gives the neutral picture below, so leaving it in the set would compare that picture
    // with itself and fail.
    ids.erase(0);
    ids.erase(ID_SPARE_IMAGE); // an image with no command behind it
    const QImage neutral = Picture(0);
    for (unsigned a : ids) {
        EXPECT_NE(Picture(a), neutral) << a;
        // Pictures must tell commands apart.
        for (unsigned b : ids) {
            // Takes each pair once and no command against itself.
            if (a < b) {
                EXPECT_NE(Picture(a), Picture(b)) << a << " looks like " << b;
            }
        }
    }
}

TEST_F(CommandIconsTest, StripsAndGridsHaveTheirSizes) {
    // One row of 34 square images: 510 by 15 at the small size.
    EXPECT_EQ(ImageStrip(kToolBarImageTable, 15).size(), QSize(34 * 15, 15));
    EXPECT_EQ(ImageStrip(kToolBarImageTable, 30).size(), QSize(34 * 30, 30));
    EXPECT_EQ(PaletteBitmap(false, false).size(), QSize(216, 96));
    EXPECT_EQ(PaletteBitmap(true, false).size(), QSize(450, 200));
    EXPECT_EQ(PaletteBitmap(true, true).size(), QSize(450, 200));
    EXPECT_NE(PaletteBitmap(false, true).toImage(), PaletteBitmap(false, false).toImage());
    EXPECT_EQ(AboutPicture().size(), QSize(120, 120));
}

} // namespace
