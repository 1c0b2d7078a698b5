#include "resources/CommandCatalogue.h"
#include "resources/CommandIds.h"
#include "resources/MenuResource.h"
#include "resources/ShellTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The name and the aliases of a command, as typed.
std::vector<std::string> TypedNames(const CCommandInfo& c) {
    std::vector<std::string> names = {c.name};
    std::istringstream aliases(c.aliases);
    for (std::string alias; aliases >> alias;)
        names.push_back(alias);
    return names;
}

void CollectMenuIds(const std::vector<CMenuItemDef>& items, std::vector<unsigned>& ids) {
    for (const CMenuItemDef& item : items) {
        if (item.id != 0)
            ids.push_back(item.id);
        CollectMenuIds(item.items, ids);
    }
}

std::vector<unsigned> MenuIds() {
    std::vector<unsigned> ids;
    CollectMenuIds(MenuBar(IDR_MAINFRAME), ids);
    CollectMenuIds(MenuBar(IDR_DOCLIST_MENU), ids);
    return ids;
}

bool Contains(const std::vector<unsigned>& ids, unsigned id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::string HelpPage() {
    std::ifstream in(KVX_HELP_DIR "/KorvexCAD.htm");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CommandCatalogueTest, IdsAndTypedNamesAreUniqueInAnyCase) {
    std::set<unsigned> ids;
    std::map<std::string, unsigned> typed;
    for (const CCommandInfo& c : Commands()) {
        EXPECT_NE(c.id, 0u);
        EXPECT_TRUE(ids.insert(c.id).second) << "id " << c.id << " twice";
        EXPECT_FALSE(std::string(c.name).empty()) << c.id;
        for (const std::string& name : TypedNames(c)) {
            auto [it, fresh] = typed.emplace(Lower(name), c.id);
            EXPECT_TRUE(fresh) << "\"" << name << "\" of " << c.id << " is also " << it->second;
            EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"),
                      std::string::npos)
                << "\"" << name << "\" of " << c.id;
        }
    }
}

TEST(CommandCatalogueTest, EveryCommandHasItsTextsAPictureAndAHelpAnchorOfThePage) {
    const std::string page = HelpPage();
    ASSERT_FALSE(page.empty());
    for (const CCommandInfo& c : Commands()) {
        EXPECT_FALSE(std::string(c.label).empty()) << c.id;
        EXPECT_FALSE(std::string(c.description).empty()) << c.id;
        EXPECT_NE(c.picture, CommandPicture::none) << c.id;
        ASSERT_NE(c.help, nullptr) << c.id;
        // "" opens the page itself.
        if (*c.help) {
            EXPECT_NE(page.find(std::string("name=\"") + c.help + "\""), std::string::npos)
                << c.id << " -> " << c.help;
        }
    }
}

TEST(CommandCatalogueTest, EveryCommandCanBeReached) {
    const std::vector<unsigned> menus = MenuIds();
    for (const CCommandInfo& c : Commands()) {
        const bool reached = Contains(menus, c.id) || c.paletteCell >= 0 || c.startButton >= 0 ||
                             c.promptButton >= 0 || c.keys[0].key != 0;
        EXPECT_TRUE(reached) << c.id << " is on no menu, palette, bar or key";
    }
}

TEST(CommandCatalogueTest, EveryMenuItemNamesACataloguedCommandAndShowsItsLabel) {
    std::vector<const CMenuItemDef*> items;
    auto collect = [&](auto& self, const std::vector<CMenuItemDef>& level) -> void {
        for (const CMenuItemDef& item : level) {
            if (item.id != 0)
                items.push_back(&item);
            self(self, item.items);
        }
    };
    collect(collect, MenuBar(IDR_MAINFRAME));
    collect(collect, MenuBar(IDR_DOCLIST_MENU));
    ASSERT_FALSE(items.empty());
    for (const CMenuItemDef* item : items) {
        const CCommandInfo* c = FindCommand(item->id);
        ASSERT_NE(c, nullptr) << item->id;
        EXPECT_STREQ(item->text, c->label);
    }
}

// Two commands in one place would leave one of them out of the table read off it.
TEST(CommandCatalogueTest, NoTwoCommandsShareAPlace) {
    struct Place {
        const char* name;
        int CCommandInfo::*at;
    };
    for (const Place& place : {Place{"image", &CCommandInfo::toolBarImage},
                               Place{"start button", &CCommandInfo::startButton},
                               Place{"palette cell", &CCommandInfo::paletteCell},
                               Place{"prompt button", &CCommandInfo::promptButton}}) {
        std::map<int, unsigned> taken;
        for (const CCommandInfo& c : Commands()) {
            if (c.*place.at < 0)
                continue;
            auto [it, fresh] = taken.emplace(c.*place.at, c.id);
            EXPECT_TRUE(fresh) << place.name << " " << c.*place.at << ": " << c.id << " and "
                               << it->second;
        }
    }
    for (const CCommandInfo& c : Commands())
        EXPECT_LT(c.paletteCell, kPaletteCells) << c.id;
    std::set<std::pair<unsigned, unsigned>> keys;
    for (const ACCEL& key : AllAccelerators())
        EXPECT_TRUE(keys.emplace(key.fVirt, key.key).second) << "key " << key.key << " twice";
}

struct NameCase {
    const char* name;
    const char* typed;
    unsigned id; // 0: no command
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << "\"" << c.typed << "\"";
}

class CommandByNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CommandByNameTest, FindsTheCommandByNameOrAliasInAnyCase) {
    const CCommandInfo* c = FindCommandByName(GetParam().typed);
    EXPECT_EQ(c ? c->id : 0u, GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, CommandByNameTest,
    ::testing::Values(
        NameCase{"Name", "line", ID_DRAW_LINE}, NameCase{"Alias", "l", ID_DRAW_LINE},
        NameCase{"UpperCase", "LINE", ID_DRAW_LINE},
        NameCase{"MixedCaseAlias", "Pl", ID_DRAW_POLYLINE},
        NameCase{"FirstAlias", "co", ID_MODIFY_COPY}, NameCase{"SecondAlias", "cp", ID_MODIFY_COPY},
        NameCase{"LastAlias", "col", ID_LINE_PROPERTIES},
        NameCase{"Circle", "c", ID_DRAW_CIRCLE_RADIUS}, NameCase{"Arc", "a", ID_DRAW_ARC_3POINTS},
        NameCase{"Zoom", "Z", ID_ZOOM_WINDOW}, NameCase{"Rotate", "ro", ID_MODIFY_ROTATE},
        NameCase{"Ellipse", "el", ID_DRAW_ELLIPSE_AXIS}, NameCase{"Undo", "u", ID_EDIT_UNDO},
        NameCase{"Redo", "REDO", ID_EDIT_REDO}, NameCase{"Empty", "", 0},
        NameCase{"PartOfAName", "lin", 0}, NameCase{"PartOfAnAlias", "lwe", 0},
        NameCase{"TwoAliasesAtOnce", "co cp", 0}, NameCase{"Blank", " ", 0},
        NameCase{"Unknown", "zebra", 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
