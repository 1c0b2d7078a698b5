#include "UiFixture.h"

#include "resources/CommandIds.h"
#include "shell/DesktopLauncher.h"
#include "shell/DocListWidget.h"

#include <QKeyEvent>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Records what the shell would start instead of starting it.
class HelpAndMailTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        SetDesktopLauncherForTesting([this](const QString& program, const QStringList& args) {
            started.push_back(program + " " + args.join(' '));
            return true;
        });
    }
    void TearDown() override {
        SetDesktopLauncherForTesting(nullptr);
        AppFixture::TearDown();
    }
    std::vector<QString> started;
};

struct HelpCase {
    const char* name;
    int runningCommand;
    const char* endsWith;
};

// Shown in the test's label.
void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << "command " << c.runningCommand;
}

class HelpRequestTest : public HelpAndMailTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpRequestTest, HelpOpensThePageAtTheRunningCommandsAnchor) {
    Start();
    frame->NewDocument();
    app->view.activeCommandId = GetParam().runningCommand;
    frame->OnHelp();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0].startsWith(QStringLiteral("xdg-open file:///")));
    EXPECT_TRUE(started[0].endsWith(QString::fromUtf8(GetParam().endsWith)))
        << started[0].toStdString();
    EXPECT_FALSE(started[0].mid(int(sizeof "xdg-open file:///")).contains(QStringLiteral("//")));
    app->view.activeCommandId = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HelpRequestTest,
    ::testing::Values(HelpCase{"CircleByRadius", ID_DRAW_CIRCLE_RADIUS,
                               "/help/KorvexCAD.htm#create_circles_radius_point"},
                      HelpCase{"MoveHasNoAnchor", ID_MODIFY_MOVE, "/help/KorvexCAD.htm#"},
                      HelpCase{"NothingRunning", 0, "/help/KorvexCAD.htm#Main_Contents"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpAndMailTest, OnTheDocumentListHelpOpensTheContents) {
    Start();
    app->view.activeCommandId = ID_DRAW_LINE; // left over; the list has no view
    frame->OnHelp();
    app->view.activeCommandId = 0;
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0].endsWith(QStringLiteral("KorvexCAD.htm#Main_Contents")));
}

TEST_F(HelpAndMailTest, F1AsksForHelp) {
    Start();
    QApplication::setActiveWindow(frame);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(frame, &f1);
    Pump();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0].endsWith(QStringLiteral("#Main_Contents")));
}

TEST_F(HelpAndMailTest, ContactOpensTheContactPage) {
    Start();
    script.Command(frame, ID_CONTACT);
    Pump();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0].endsWith(QStringLiteral("/help/korvexCAD_SM2DT.HTM")));
}

TEST_F(HelpAndMailTest, SendViaEmailAttachesTheSelectedDrawing) {
    QString path = MakeDrawing("plan.korvexDWG");
    Start();
    frame->DocumentList()->item(0)->setSelected(true);
    script.Command(frame, ID_FILE_SEND_MAIL);
    Pump();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0].startsWith(QStringLiteral("xdg-email ")));
    EXPECT_TRUE(started[0].endsWith(QStringLiteral("--attach ") + path));
}

TEST_F(HelpAndMailTest, WithoutASelectionNothingIsSent) {
    MakeDrawing("plan.korvexDWG");
    Start();
    script.Command(frame, ID_FILE_SEND_MAIL);
    Pump();
    EXPECT_TRUE(started.empty());
}

} // namespace
