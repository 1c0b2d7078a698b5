/*
 * Checks which program and arguments the shell uses for help, contact and mail, and what the user
 * reads when that program fails. One fixture swaps the desktop launcher for a function that
 * records a line per start, so no viewer or mail program opens. The opener tests keep the real
 * launcher and put a small script on the PATH instead. Requests go through the main window, and
 * then the recorded line or the text of the box is compared.
 */
#include "UiFixture.h"

#include "resources/CommandIds.h"
#include "shell/DesktopLauncher.h"
#include "shell/DocListWidget.h"
#include "shell/HelpTopic.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Records what the shell would start instead of starting it.
class HelpAndMailTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The lambda holds this, so it must not stay installed after the fixture is gone; TearDown
        // removes it before the base class shuts down. Returning true reports a successful start.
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
    // Setting the id is enough to stand for a running command; it goes back to 0 before the
    // fixture is torn down.
    app->view.activeCommandId = GetParam().runningCommand;
    frame->OnHelp();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0].startsWith(QStringLiteral("xdg-open file:///")));
    EXPECT_TRUE(started[0].endsWith(QString::fromUtf8(GetParam().endsWith)))
        << started[0].toStdString();
    // The search begins past the prefix, whose three slashes would match by themselves.
    EXPECT_FALSE(started[0].mid(int(sizeof "xdg-open file:///")).contains(QStringLiteral("//")));
    app->view.activeCommandId = 0;
}

// A command without an anchor keeps the bare #, while no command at all leads to Main_Contents.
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
    // sendEvent hands the key to the frame directly, whichever widget has the focus.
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
    // Made before Start, so the document list has an item 0 to select.
    QString path = MakeDrawing("plan.korvexDWG");
    Start();
    frame->DocumentList()->item(0)->setSelected(true);
    script.Command(frame, ID_FILE_SEND_MAIL);
    Pump();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0].startsWith(QStringLiteral("xdg-email ")));
    EXPECT_TRUE(started[0].endsWith(QStringLiteral("--attach ") + path));
}

// The box that comes up, its text read and answered.
QString AnswerTheBox() {
    auto* box = ShownWindow<QMessageBox>("messageBox");
    // Without a box the empty string comes back, and the caller's text comparison fails.
    if (!box)
        return QString();
    QString text = box->text();
    box->button(QMessageBox::Ok)->click();
    return text;
}

TEST_F(HelpAndMailTest, AViewerThatCannotStartIsToldWithThePagesPath) {
    // Replaces the recording launcher set up by the fixture; false reports that the program could
    // not be started.
    SetDesktopLauncherForTesting([](const QString&, const QStringList&) { return false; });
    Start();
    QString told;
    script.Command(frame, ID_CONTACT);
    script.Call([&] { told = AnswerTheBox(); });
    Pump();
    EXPECT_EQ(told, QStringLiteral("The help could not be shown: xdg-open could not be started.\n"
                                   "The help page is ") +
                        HelpFolder() + QStringLiteral("/korvexCAD_SM2DT.HTM"));
}

TEST_F(HelpAndMailTest, AMailProgramThatCannotStartIsToldWithTheDrawingsPath) {
    SetDesktopLauncherForTesting([](const QString&, const QStringList&) { return false; });
    QString path = MakeDrawing("plan.korvexDWG");
    Start();
    frame->DocumentList()->item(0)->setSelected(true);
    QString told;
    script.Command(frame, ID_FILE_SEND_MAIL);
    script.Call([&] { told = AnswerTheBox(); });
    Pump();
    EXPECT_EQ(told, QStringLiteral("The drawing could not be sent by e-mail: xdg-email could not "
                                   "be started.\nThe drawing is ") +
                        path);
}

// The real launcher, on a PATH of the test's own: the opener missing or failing.
struct OpenerCase {
    const char* name;
    const char* script; // the xdg-open on the PATH, nullptr for none
    const char* fault;  // what the box says of it
};

void PrintTo(const OpenerCase& c, std::ostream* os) {
    *os << c.name;
}

// Derives from AppFixture directly so that the launcher is not replaced.
class RealOpenerTest : public AppFixture, public ::testing::WithParamInterface<OpenerCase> {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // PATH belongs to the whole process, so the old value is kept here and put back in
        // TearDown.
        path = qgetenv("PATH");
    }
    void TearDown() override {
        qputenv("PATH", path);
        AppFixture::TearDown();
    }
    QByteArray path;
};

TEST_P(RealOpenerTest, OnlyAMissingOrFailingOpenerIsTold) {
    const OpenerCase& c = GetParam();
    const QString bin = QDir(temp.path()).filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString ran = QDir(temp.path()).filePath(QStringLiteral("ran"));
    if (c.script) {
        QFile opener(QDir(bin).filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        // In the failing case the file holds three lines: the shell line, an echo of the first
        // argument into the file ran, and exit 3. echo is built into the shell, so the script
        // works with nothing else on the PATH.
        opener.write(QByteArray("#!/bin/sh\necho \"$1\" > '") + QFile::encodeName(ran) + "'\n" +
                     c.script + "\n");
        // Closing writes out the buffered text before the launcher can run the script; the new
        // file is not executable until the permissions are set.
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The new PATH has just this folder, so an xdg-open installed on the machine cannot be found.
    qputenv("PATH", QFile::encodeName(bin));
    Start();
    frame->OnHelp();
    // The opener ends in its own time, and its end reaches us among Qt's
    // events; the limit only keeps a broken launcher from hanging the test.
    QDeadlineTimer limit(30000);
    // Waits in turns of at most 50 ms until a message is queued; the box is answered afterwards,
    // within Pump.
    while (ThreadMessageQueue().IsEmpty() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QString told;
    script.Call([&] { told = AnswerTheBox(); });
    Pump();
    EXPECT_EQ(told, QStringLiteral("The help could not be shown: ") + QString::fromUtf8(c.fault) +
                        QStringLiteral(".\nThe help page is ") + HelpFolder() +
                        QStringLiteral("/KorvexCAD.htm"));
    // A failing opener was started with the page's address.
    EXPECT_EQ(QFileInfo::exists(ran), c.script != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Openers, RealOpenerTest,
                         ::testing::Values(OpenerCase{"Missing", nullptr, "xdg-open was not found"},
                                           OpenerCase{"Failing", "exit 3",
                                                      "xdg-open failed with exit code 3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpAndMailTest, WithoutASelectionNothingIsSent) {
    MakeDrawing("plan.korvexDWG");
    Start();
    script.Command(frame, ID_FILE_SEND_MAIL);
    Pump();
    EXPECT_TRUE(started.empty());
}

} // namespace
