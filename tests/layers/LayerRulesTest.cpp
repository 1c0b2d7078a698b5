/*
 * Holds the sources to the layer order that README.md lists, and tests the checker that does so.
 * The tests on the real tree read the list with ReadLayerList, then pass it to CheckIncludes or
 * MissingFolders, or compare it with the build's CMakeLists.txt. The other tests write small trees
 * into a temporary folder or give the parser short faulty lists, so a failure there points at the
 * checker and not at the sources. Layers are held bottom first: a smaller index means a lower
 * layer, and an include may point down but not up.
 */
#include "LayerRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that can't be opened gives an empty string and no error here; the caller notices by what
// it makes of the empty text.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Listed(const std::vector<Violation>& violations) {
    std::string text;
    for (const Violation& v : violations)
        text += v.ToString() + "\n";
    return text;
}

// Returns layers.size() for a target that isn't listed, which is no valid index.
std::size_t IndexOf(const std::vector<Layer>& layers, const std::string& target) {
    auto it = std::find_if(layers.begin(), layers.end(),
                           [&](const Layer& l) { return l.target == target; });
    return static_cast<std::size_t>(it - layers.begin());
}

// README.md, CMakeLists.txt and the checked src folder are all looked up below this path.
const fs::path kRoot = KVX_SOURCE_ROOT;

TEST(LayerRules, EveryIncludeUnderSrcKeepsToTheReadmesLayers) {
    std::vector<Layer> layers = ReadLayerList(ReadText(kRoot / "README.md"));
    std::vector<Violation> violations = CheckIncludes(kRoot, layers);
    // The list of violations is built just when the check fails, as gtest evaluates streamed text
    // on failure alone.
    EXPECT_TRUE(violations.empty()) << Listed(violations);
}

TEST(LayerRules, TheReadmesListNamesExistingFoldersInTheirOrder) {
    std::vector<Layer> layers = ReadLayerList(ReadText(kRoot / "README.md"));
    EXPECT_TRUE(MissingFolders(kRoot, layers).empty());
    // An ASSERT, since front() and back() need a list that isn't empty. Adding or removing a layer
    // means changing this count.
    ASSERT_EQ(layers.size(), 14u);
    EXPECT_EQ(layers.front().target, "kvx_core");
    EXPECT_EQ(layers.back().target, "korvexcad");
    // The view may run a nested message loop; the commands sit on both.
    EXPECT_LT(IndexOf(layers, "kvx_msg"), IndexOf(layers, "kvx_display"));
    EXPECT_LT(IndexOf(layers, "kvx_display"), IndexOf(layers, "kvx_commands"));
    EXPECT_LT(IndexOf(layers, "kvx_commands"), IndexOf(layers, "kvx_qt"));
    // The dialogs' logic is tested without a window: below the Qt side.
    EXPECT_LT(IndexOf(layers, "kvx_commands"), IndexOf(layers, "kvx_dialogs"));
    EXPECT_LT(IndexOf(layers, "kvx_dialogs"), IndexOf(layers, "kvx_qt"));
    // Each target's sources sit in one folder named after it.
    for (const Layer& layer : layers)
        EXPECT_EQ(layer.folders.size(), 1u) << layer.target;
    // Folders are held with their "src/" prefix, the form the build's folders are brought into
    // below.
    EXPECT_EQ(layers[IndexOf(layers, "kvx_drawing")].folders,
              std::vector<std::string>{"src/drawing"});
}

// The build gives each target an include root of its folders; those must be
// the folders the list names, or the compiler and this test disagree.
TEST(LayerRules, TheBuildsIncludeRootsAreTheListsFolders) {
    std::vector<Layer> layers = ReadLayerList(ReadText(kRoot / "README.md"));
    std::vector<Layer> roots;
    std::istringstream build(ReadText(kRoot / "CMakeLists.txt"));
    // Takes a call that starts in the first column, closes on the same line and names at least one
    // folder. From "kvx_include_root(kvx_low low high/inner)" group 1 is "kvx_low" and group 2 is
    // " low high/inner".
    static const std::regex kRootLine(R"(^kvx_include_root\((\S+)((?:\s+\S+)+)\)\s*$)");
    for (std::string line; std::getline(build, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, kRootLine))
            continue;
        Layer root{m[1].str(), {}};
        std::istringstream folders(m[2].str());
        // The build names folders relative to src, so "low" becomes "src/low" to compare equal
        // with the list's.
        for (std::string folder; folders >> folder;)
            root.folders.push_back("src/" + folder);
        roots.push_back(std::move(root));
    }
    // Has to stop the test on a mismatch, as the loop indexes roots by the number of layers.
    ASSERT_EQ(roots.size(), layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // Compared position by position, so the build has to declare its roots in the list's
        // order, bottom first.
        EXPECT_EQ(roots[i].target, layers[i].target);
        EXPECT_EQ(roots[i].folders, layers[i].folders) << layers[i].target;
    }
}

// A tree of its own in a temporary folder (one per process, as other builds
// may run the same tests at once), removed afterwards.
class FixtureTree {
public:
    explicit FixtureTree(const std::string& name)
        : m_root(fs::temp_directory_path() /
                 ("kvx_layers_" + name + "_" + std::to_string(::getpid()))) {
        // Clears what an earlier process with the same id may have left. The folder itself comes
        // into being with the first Write.
        fs::remove_all(m_root);
    }
    ~FixtureTree() { fs::remove_all(m_root); }
    void Write(const std::string& file, const std::string& text) {
        // An ofstream creates no folders, so they come first. The file's path has to be relative:
        // joining an absolute one would drop m_root.
        fs::create_directories((m_root / file).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the checker reads it.
        std::ofstream(m_root / file) << text;
    }
    const fs::path& Root() const { return m_root; }

private:
    fs::path m_root;
};

// Two layers and a nested folder of a lower one inside a higher one's.
const char* kFixtureReadme = R"(## Developer notes

- Layers, bottom to top:
  1. `kvx_low` (`src/low`, `src/high/inner`): the bottom.
  2. `kvx_high` (`src/high`): the top,
     on two lines (with a parenthesis).
- Something else: `kvx_other` (`src/other`).
)";

// One tree and what the checker should say of it. The name ends up in the temporary folder's name
// and in the test's, where gtest takes letters, digits and underscores alone.
struct TreeCase {
    const char* name;
    std::map<std::string, std::string> files;
    std::vector<std::string> expected; // "file:line" of each violation
};
// Test labels show the case's name rather than its files.
void PrintTo(const TreeCase& c, std::ostream* os) {
    *os << c.name;
}

class IncludeCheckTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(IncludeCheckTest, ReportsExactlyTheWrongIncludes) {
    FixtureTree tree(GetParam().name);
    // These headers give the cases' includes something to resolve to. By the fixture's list
    // Inner.h belongs to kvx_low, although its folder lies inside that of kvx_high.
    tree.Write("src/low/Low.h", "#pragma once\n");
    tree.Write("src/high/High.h", "#pragma once\n");
    tree.Write("src/high/inner/Inner.h", "#pragma once\n");
    for (const auto& [file, text] : GetParam().files)
        tree.Write(file, text);
    std::vector<std::string> found;
    for (const Violation& v : CheckIncludes(tree.Root(), ReadLayerList(kFixtureReadme)))
        found.push_back(v.file + ":" + std::to_string(v.line));
    // Comparing whole vectors also catches an extra violation, a repeated one or a changed order.
    EXPECT_EQ(found, GetParam().expected);
}

// Each case tries one rule. In the nested one, src/high/inner is layer 1, so its include of
// high/High.h points up and fails, while B.cpp in layer 2 may include both inner and low.
INSTANTIATE_TEST_SUITE_P(
    Trees, IncludeCheckTest,
    ::testing::Values(
        TreeCase{"DownwardIsAllowed", {{"src/high/A.cpp", "#include \"low/Low.h\"\n"}}, {}},
        TreeCase{"UpwardFails",
                 {{"src/low/A.cpp", "#include <vector>\n\n#include \"high/High.h\"\n"}},
                 {"src/low/A.cpp:3"}},
        TreeCase{"UpwardBesideTheFileFails",
                 {{"src/low/A.cpp", "#  include \"../high/High.h\"\n"}},
                 {"src/low/A.cpp:1"}},
        TreeCase{"TheSameFolderIsAllowed", {{"src/high/A.cpp", "#include \"High.h\"\n"}}, {}},
        TreeCase{"ANestedFolderIsItsOwnLayer",
                 {{"src/high/inner/A.cpp", "#include \"high/High.h\"\n"},
                  {"src/high/B.cpp", "#include \"inner/Inner.h\"\n#include \"low/Low.h\"\n"}},
                 {"src/high/inner/A.cpp:1"}},
        TreeCase{
            "AFolderOfNoLayerFails", {{"src/stray/A.h", "#pragma once\n"}}, {"src/stray/A.h:0"}},
        TreeCase{"AnIncludeOfNoFileFails",
                 {{"src/high/A.cpp", "#include \"high/Gone.h\"\n"}},
                 {"src/high/A.cpp:1"}},
        TreeCase{"CommentsAndSystemHeadersAreNoIncludes",
                 {{"src/low/A.cpp", "// #include \"high/High.h\"\n#include <QWidget>\n"}},
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The real list turns down the includes this layering exists to stop.
TEST(LayerRules, TheReadmesListRejectsAnUpwardInclude) {
    FixtureTree tree("readme");
    tree.Write("src/shell/MainFrame.h", "#pragma once\n");
    tree.Write("src/msg/MsgTypes.h", "#pragma once\n");
    tree.Write("src/core/Bad.h", "#pragma once\n#include \"shell/MainFrame.h\"\n");
    tree.Write("src/gdi/ScrollBar.h", "#include \"msg/MsgTypes.h\"\n");
    // Points down, since kvx_msg lies below kvx_display, so this include must not be reported.
    tree.Write("src/display/View.h", "#include \"msg/MsgTypes.h\"\n");
    tree.Write("src/drawing/render/Render.h", "#include \"display/View.h\"\n");
    std::vector<Violation> found =
        CheckIncludes(tree.Root(), ReadLayerList(ReadText(kRoot / "README.md")));
    // Three of the four includes point up. They are expected by path (core, drawing, gdi) and not
    // in the order they were written.
    ASSERT_EQ(found.size(), 3u) << Listed(found);
    EXPECT_EQ(found[0].ToString(), "src/core/Bad.h:2: kvx_core (layer 1) includes "
                                   "\"shell/MainFrame.h\" of kvx_shell (layer 13)");
    EXPECT_EQ(found[1].file, "src/drawing/render/Render.h");
    EXPECT_EQ(found[2].file, "src/gdi/ScrollBar.h");
}

// A list text the parser has to refuse; the name becomes part of the test's name.
struct ListCase {
    const char* name;
    const char* readme;
};
// Test labels show the case's name rather than its text.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class BadListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(BadListTest, IsRefusedWithAReason) {
    // Checks the exception's type, not its message.
    EXPECT_THROW(ReadLayerList(GetParam().readme), std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BadListTest,
    ::testing::Values(ListCase{"NoList", "## Developer notes\n- C++20.\n"},
                      ListCase{"NoItems", "- Layers, bottom to top:\n- Files.\n"},
                      ListCase{"ItemWithoutFolders",
                               "- Layers, bottom to top:\n  1. `kvx_core`: strings.\n"},
                      ListCase{"NumbersOutOfOrder", "- Layers, bottom to top:\n"
                                                    "  1. `a` (`src/a`): a.\n"
                                                    "  3. `b` (`src/b`): b.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
