/*
 * Follows a help request from the running command to the text of the page. Literal tables check
 * how a command id becomes a topic, and how a folder and a topic become a path and a file URL. The
 * remaining tests read the installed KorvexCAD.htm from HelpFolder, first for its anchors and then
 * for the order of the steps within a section. Those fail when the page is absent or its wording
 * changes.
 */
#include "shell/HelpTopic.h"
#include "resources/CommandIds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The name becomes part of the test's own name, so it must be unique in its table and made of
// letters and digits. An empty topic is an expected result of its own.
struct TopicCase {
    const char* name;
    unsigned id;
    const char* topic;
};

// Shown in the test's label.
void PrintTo(const TopicCase& c, std::ostream* os) {
    *os << "command " << c.id << " -> " << (*c.topic ? c.topic : "(no anchor)");
}

class HelpTopicTest : public ::testing::TestWithParam<TopicCase> {};

TEST_P(HelpTopicTest, TopicOfTheRunningCommand) {
    EXPECT_EQ(HelpTopicOfCommand(GetParam().id).ToUtf8(), GetParam().topic);
}

// Three kinds of result are kept apart: an anchor of the command's own, an empty string for Move,
// and Main_Contents both for id 0 and for a command such as About.
INSTANTIATE_TEST_SUITE_P(Commands, HelpTopicTest,
                         ::testing::Values(TopicCase{"CircleByRadius", ID_DRAW_CIRCLE_RADIUS,
                                                     "create_circles_radius_point"},
                                           TopicCase{"EllipseByAxis", ID_DRAW_ELLIPSE_AXIS,
                                                     "create_ellipses_axis_angles"},
                                           TopicCase{"Insert", ID_DRAW_INSERT, "insert_blocks"},
                                           TopicCase{"MoveHasThePageOnly", ID_MODIFY_MOVE, ""},
                                           TopicCase{"NothingRunning", 0, "Main_Contents"},
                                           TopicCase{"NotOnThePalette", ID_APP_ABOUT,
                                                     "Main_Contents"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A topic that starts with '*' names a separate page; other topics are anchors in KorvexCAD.htm.
struct LaunchCase {
    const char* name;
    const char* folder;
    const char* topic;
    const char* target;
};

// Shown in the test's label (the folders hold backslashes).
void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << "topic " << (*c.topic ? c.topic : "(none)");
}

class HelpLaunchTest : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(HelpLaunchTest, PathOfThePage) {
    CHelpLaunch launch = BuildHelpLaunch(GetParam().folder, CString(GetParam().topic));
    EXPECT_EQ(launch.target.toStdString(), GetParam().target);
    // Only the path is checked for doubled slashes, since the URL must begin with three.
    EXPECT_FALSE(launch.target.contains(QStringLiteral("//")));
    EXPECT_TRUE(launch.url.startsWith(QStringLiteral("file:///")));
}

// A separator is added only if the folder does not end in one, and a trailing backslash counts:
// "C:\\kvx\\" gets no slash. An empty topic still leaves the '#' at the end. With
// "*korvexCAD_SM2DT.HTM" the star is dropped, the name replaces KorvexCAD.htm and no '#' follows.
INSTANTIATE_TEST_SUITE_P(
    Topics, HelpLaunchTest,
    ::testing::Values(LaunchCase{"Anchor", "/opt/kvx/help", "create_circles_radius_point",
                                 "/opt/kvx/help/KorvexCAD.htm#create_circles_radius_point"},
                      LaunchCase{"FolderEndsInSlash", "/opt/kvx/help/", "Main_Contents",
                                 "/opt/kvx/help/KorvexCAD.htm#Main_Contents"},
                      LaunchCase{"FolderEndsInBackslash", "C:\\kvx\\", "Main_Contents",
                                 "C:\\kvx\\KorvexCAD.htm#Main_Contents"},
                      LaunchCase{"EmptyAnchor", "/opt/kvx/help", "",
                                 "/opt/kvx/help/KorvexCAD.htm#"},
                      LaunchCase{"PageOfItsOwn", "/opt/kvx/help", "*korvexCAD_SM2DT.HTM",
                                 "/opt/kvx/help/korvexCAD_SM2DT.HTM"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpPagesTest, TheInstalledPageHasEveryAnchorOfTheTopicTable) {
    // The help folder beside the program, where the build installs it.
    QString folder = HelpFolder();
    QFile page(QDir(folder).filePath(QStringLiteral("KorvexCAD.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << folder.toStdString();
    QString html = QString::fromUtf8(page.readAll());
    // This list is written out by hand, so an anchor added to the topic table has to be added here
    // too. The closing quote is part of the searched text, so a longer anchor with the same
    // beginning does not count as a match.
    for (const char* anchor : {"Main_Contents", "create_lines", "create_solids", "create_texts",
                               "insert_blocks", "create_ellipses_center_axis_angles",
                               "create_circles_radius_point", "create_circles_three_points",
                               "create_circles_diameter_points", "create_arcs_center_start_end",
                               "create_arcs_three_points", "create_ellipses_axis_angles"})
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"%1\"").arg(anchor))) << anchor;
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("korvexCAD_SM2DT.HTM"))));
}

// The section of a topic: from its heading to the next one.
QString HelpSection(const QString& html, const char* anchor) {
    // The anchor must come after the start of its own "<h2". If it stood before it, the search for
    // the next heading would stop at the section's own heading and cut the text off there.
    const int from = html.indexOf(QStringLiteral("name=\"%1\"").arg(anchor));
    if (from < 0)
        return QString();
    const int to = html.indexOf(QStringLiteral("<h2"), from);
    // A length of -1 takes the rest of the page, which the last section needs. Otherwise an anchor
    // at 100 and a heading at 250 give 150 characters.
    return html.mid(from, to < 0 ? -1 : to - from);
}

// The steps are matched against the raw HTML, so tags and entities such as "&lt;done&gt;" are
// spelled as in the page's source.
struct StepsCase {
    const char* name;
    const char* anchor;
    std::vector<const char*> steps; // in the order the command takes them
};

void PrintTo(const StepsCase& c, std::ostream* os) {
    *os << c.name;
}

class HelpStepsTest : public ::testing::TestWithParam<StepsCase> {};

// A page tells the steps in the order the command asks for them.
TEST_P(HelpStepsTest, TheTopicTellsTheCommandsStepsInOrder) {
    QFile page(QDir(HelpFolder()).filePath(QStringLiteral("KorvexCAD.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString section = HelpSection(QString::fromUtf8(page.readAll()), GetParam().anchor);
    // An unknown anchor gives an empty section; stopping here reports that once instead of once
    // for each step.
    ASSERT_FALSE(section.isEmpty());
    int at = 0;
    for (const char* step : GetParam().steps) {
        const int found = section.indexOf(QString::fromUtf8(step), at);
        EXPECT_GE(found, 0) << "\"" << step << "\" missing after the steps before it";
        // The next search starts at the last hit, so "height" after "start point" cannot match the
        // earlier "style, height, rotation". A missing step gives -1, and max then keeps the old
        // position, so later steps are still checked in order. Because the search starts at the
        // hit and not behind it, two equal steps in a row would match the same place.
        at = std::max(at, found);
    }
}

INSTANTIATE_TEST_SUITE_P(Topics, HelpStepsTest,
                         ::testing::Values(
                             // The window comes first, the start point after it; Escape at the
                             // height or angle goes back to the window.
                             StepsCase{"Text",
                                       "create_texts",
                                       {"window opens first", "style, height, rotation",
                                        "start point", "height", "angle", "Escape",
                                        "back to the window", "&lt;no more&gt;"}},
                             // The window holds only the list and "..."; scale and rotation are
                             // picked after the insertion point.
                             StepsCase{"Insert",
                                       "insert_blocks",
                                       {"window opens first", "<b>Block</b>", "<b>...</b>",
                                        "insertion point", "scale", "rotation", "&lt;done&gt;"}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
