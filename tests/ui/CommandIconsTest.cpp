/*
 * Checks that the catalogue's commands have icons distinct from one another and from a neutral
 * one, and that strips, palettes and the about picture have their fixed sizes. Icons are compared
 * by their pixels, as images.
 */
#include "UiFixture.h"

#include "resources/CommandCatalogue.h"
#include "resources/ShellTables.h"
#include "shell/CommandIcons.h"

#include <QImage>

#include <utility>
#include <vector>

namespace {

using CommandIconsTest = UiFixture;

QImage Picture(unsigned id) {
    return CommandIcon(id, 30).toImage();
}

TEST_F(CommandIconsTest, EveryCatalogueCommandHasAPictureOfItsOwn) {
    std::vector<std::pair<unsigned, QImage>> pictures;
    for (const CCommandInfo& command : Commands())
        pictures.emplace_back(command.id, Picture(command.id));
    // A command whose picture equals the one for id 0 counts as having none.
    const QImage neutral = Picture(0);
    for (const auto& [a, picture] : pictures) {
        EXPECT_NE(picture, neutral) << a;
        // Pictures must tell commands apart.
        for (const auto& [b, other] : pictures) {
            // Takes each pair once and keeps a picture from meeting itself: ids 3 and 7 are
            // compared as (3, 7) but not as (7, 3).
            if (a < b) {
                EXPECT_NE(picture, other) << a << " looks like " << b;
            }
        }
    }
}

TEST_F(CommandIconsTest, StripsAndGridsHaveTheirSizes) {
    EXPECT_EQ(ImageStrip(ToolBarImageTable(), 15).size(), QSize(34 * 15, 15));
    EXPECT_EQ(ImageStrip(ToolBarImageTable(), 30).size(), QSize(34 * 30, 30));
    EXPECT_EQ(PaletteBitmap(false, false).size(), QSize(216, 96));
    EXPECT_EQ(PaletteBitmap(true, false).size(), QSize(450, 200));
    EXPECT_EQ(PaletteBitmap(true, true).size(), QSize(450, 200));
    EXPECT_NE(PaletteBitmap(false, true).toImage(), PaletteBitmap(false, false).toImage());
    EXPECT_EQ(AboutPicture().size(), QSize(120, 120));
}

} // namespace
