// Open... in the File menu of our own: drawings and DXF files, through the
// scripted source.
#include "UiFixture.h"

#include "core/UserMessages.h"
#include "resources/CommandIds.h"
#include "resources/MenuResource.h"
#include "shell/CommandBar.h"
#include "shell/DocListWidget.h"

#include <QFile>
#include <QMenu>

namespace {

// Records what the program tells, answering OK.
class CToldMessages : public IUserMessages {
public:
    // Answers at once without opening a box, so the script needs no step to close one.
    int MessageBox(const CString& text, const CString&, unsigned) override {
        told.push_back(text.ToUtf8());
        return IDOK;
    }
    // Tests compare the whole list, so an extra message fails them just as a missing one does.
    std::vector<std::string> told;
};

// DXF is pairs of lines, a group code and then its value. This holds a line from (0,0) to (10,10),
// a circle about (5,5) with radius 2, and a hatch, which the import leaves out: two entities
// arrive and one is reported.
const char kPlan[] = "0\nSECTION\n2\nENTITIES\n"
                     "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n"
                     "0\nCIRCLE\n8\n0\n10\n5\n20\n5\n40\n2\n"
                     "0\nHATCH\n8\n0\n"
                     "0\nENDSEC\n0\nEOF\n";

class OpenDxfTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Taken before Start installs the program's own message boxes, so TearDown puts back what
        // was there before the test.
        saved = GetUserMessages();
    }
    void TearDown() override {
        // The global pointer may still refer to the messages member, which goes away with this
        // fixture.
        SetUserMessages(saved);
        AppFixture::TearDown();
    }
    // Creates the documents folder if needed, so it can be called before Start. The file is
    // flushed and closed when the QFile goes out of scope.
    QString Write(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(docs);
        const QString path = QDir(docs).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The program's own message boxes are set up by Start: ours replace them.
    void Open(const QString& path) {
        SetUserMessages(&messages);
        // Stands in for the file dialog. The path is captured by value because the frame keeps the
        // callback after Open returns.
        frame->askOpenPath = [path] { return path; };
        script.Command(frame, ID_FILE_OPEN);
        Pump();
    }

    CToldMessages messages;
    IUserMessages* saved = nullptr;
};

TEST_F(OpenDxfTest, ADxfFileOpensAndSaveAsksForANameOfOurOwnFormat) {
    const QString path = Write("plan.dxf", kPlan);
    Start();
    frame->NewDocument();
    Open(path);
    ASSERT_FALSE(frame->IsDocumentListShown());
    EXPECT_EQ(app->doc.GetEntities().GetCount(), 2);
    EXPECT_EQ(messages.told, std::vector<std::string>{"1 HATCH entity could not be imported."});
    // The DXF is never the drawing's path: Save asks, proposing our format.
    EXPECT_TRUE(app->doc.GetPathName().IsEmpty());
    QString proposed;
    // The empty path returned means the user cancelled, so nothing is saved; the test wants just
    // the proposed name.
    frame->askSaveAsPath = [&](const QString& name, int& filter) {
        proposed = name;
        filter = 1;
        return QString();
    };
    script.Command(frame, ID_FILE_SAVE);
    Pump();
    EXPECT_EQ(proposed, QStringLiteral("plan.korvexDWG"));
    QFile dxf(path);
    ASSERT_TRUE(dxf.open(QIODevice::ReadOnly));
    EXPECT_EQ(dxf.readAll(), QByteArray(kPlan));
}

TEST_F(OpenDxfTest, ADamagedDxfIsReportedAndTheOpenDrawingStays) {
    const QString kept = MakeDrawing("kept.korvexDWG");
    QByteArray damaged(kPlan);
    damaged.chop(12); // no ENDSEC, no EOF
    const QString path = Write("damaged.dxf", damaged);
    Start({kept});
    Open(path);
    // What the import met stands under the message, as a system's reason would.
    EXPECT_EQ(messages.told,
              std::vector<std::string>{"Unexpected file format.\n" + path.toStdString() +
                                       ": the file ends inside the ENTITIES section"});
    EXPECT_EQ(QString::fromStdU16String(app->doc.GetPathName().str()), kept);
    EXPECT_EQ(app->doc.GetEntities().GetCount(), 0);
    EXPECT_FALSE(frame->IsDocumentListShown());
}

// A file peers read though it lacks its EOF opens, and the window says what
// was mended beside what was left out.
TEST_F(OpenDxfTest, AMendedDxfOpensAndSaysWhatWasMended) {
    QByteArray plan(kPlan);
    plan.chop(6); // the EOF
    const QString path = Write("mended.dxf", plan);
    Start();
    frame->NewDocument();
    Open(path);
    EXPECT_EQ(app->doc.GetEntities().GetCount(), 2);
    EXPECT_EQ(messages.told, std::vector<std::string>{"1 HATCH entity could not be imported. The "
                                                      "file was mended: its missing EOF was "
                                                      "supplied."});
}

TEST_F(OpenDxfTest, ADxfOnTheCommandLineOpensTheSameWay) {
    // Nothing left out: no message box before the script runs.
    const QString path = Write("given.dxf", QByteArray(kPlan).replace("0\nHATCH\n8\n0\n", ""));
    Start({path});
    EXPECT_FALSE(frame->IsDocumentListShown());
    EXPECT_EQ(app->doc.GetEntities().GetCount(), 2);
    EXPECT_EQ(app->doc.GetTitle().ToUtf8(), "given");
}

TEST_F(OpenDxfTest, BothMenuBarsStartWithFileHoldingOpenAndTheListShowsDxfFiles) {
    Write("listed.dxf", kPlan);
    MakeDrawing("drawn.korvexDWG");
    Start();
    ASSERT_TRUE(frame->IsDocumentListShown());
    EXPECT_EQ(frame->DocumentList()->count(), 2);
    ASSERT_TRUE(frame->docListMenuBar);
    for (CCommandBar* bar : {frame->mainMenuBar, frame->docListMenuBar}) {
        const QList<QAction*> top = bar->actions();
        ASSERT_TRUE(top.front()->menu());
        EXPECT_EQ(top.front()->text(), QStringLiteral("File"));
        const QAction* open = top.front()->menu()->actions().at(1);
        EXPECT_EQ(open->text(), QStringLiteral("Open..."));
        EXPECT_EQ(open->data().toUInt(), ID_FILE_OPEN);
    }
}

} // namespace
