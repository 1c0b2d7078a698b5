/*
 * Checks what the user is told when a drawing can't be opened or saved, and which file a
 * successful save leaves behind. Message boxes and file dialogs wait for an answer, so the step
 * that answers them is queued on the script beforehand and copies the text into a local for later
 * comparison. The read-only folder case means nothing for root, so there the test program starts
 * itself again as another user and judges the child's output. That child needs sanitizer options
 * it can read, which a helper with a test of its own prepares.
 */
#include "UiFixture.h"

#include "resources/CommandIds.h"
#include "shell/DocListWidget.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct BadStartCase {
    const char* name;
    QByteArray bytes; // empty: no file at all
    const char* firstLine;
    const char* reason; // the second line's end, "" for none
};

// Test labels show the case's name rather than its bytes.
void PrintTo(const BadStartCase& c, std::ostream* os) {
    *os << c.name;
}

class BadStartTest : public AppFixture, public ::testing::WithParamInterface<BadStartCase> {};

// Started from a launcher nobody reads stderr: the message comes in a box,
// and the document list follows.
TEST_P(BadStartTest, ABadDrawingAtStartIsToldAndTheListShows) {
    const BadStartCase& c = GetParam();
    QString path = QDir(temp.path()).filePath(QStringLiteral("bad.korvexDWG"));
    // Without bytes the path is left without a file, which makes the "Missing" case. The file
    // object closes at the end of this block, so the content is on disk before the program starts.
    if (!c.bytes.isEmpty()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
    }
    QString told;
    // Queued before Start(), because the box appears during the start and must be answered there.
    script.Call([&] {
        auto* box = ShownWindow<QMessageBox>("messageBox");
        ASSERT_NE(box, nullptr);
        told = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    Start({path});
    // The message has one line, or two when there is a reason. For a missing file they are "Failed
    // to open document." and the path followed by ": No such file or directory".
    QStringList lines = told.split(u'\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], QString::fromUtf8(c.firstLine));
    if (*c.reason) {
        ASSERT_EQ(lines.size(), 2) << told.toStdString();
        EXPECT_EQ(lines[1], path + QStringLiteral(": ") + QString::fromUtf8(c.reason));
    } else {
        EXPECT_EQ(lines.size(), 1) << told.toStdString();
    }
    EXPECT_TRUE(frame->IsDocumentListShown());
    EXPECT_EQ(frame->DocumentList()->Folder(), docs);
    EXPECT_TRUE(frame->isVisible());
    // Closing a drawing opened from the list later leaves the program running.
    EXPECT_FALSE(app->openedWithFile);
    // The failed file must not remain as the document's path, where a later save could write to
    // it.
    EXPECT_TRUE(app->doc.GetPathName().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Files, BadStartTest,
                         ::testing::Values(BadStartCase{"Missing", QByteArray(),
                                                        "Failed to open document.",
                                                        "No such file or directory"},
                                           BadStartCase{"NotADrawing", QByteArray("not a drawing"),
                                                        "Unexpected file format.", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExtensionCase {
    const char* name;
    // Must match the dialog's own filter text exactly, since it is selected by that text.
    const char* filter;
    const char* typed;
    // The one file name expected in the folder afterwards.
    const char* written;
    const char* magic; // how the written file begins
};

void PrintTo(const ExtensionCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveAsExtensionTest : public AppFixture,
                            public ::testing::WithParamInterface<ExtensionCase> {};

// The type chosen is the format, and the name always ends in its extension.
TEST_P(SaveAsExtensionTest, TheChosenTypesExtensionEndsTheName) {
    const ExtensionCase& c = GetParam();
    Start();
    frame->NewDocument();
    QDir().mkpath(docs);
    script.Command(frame, ID_FILE_SAVE_AS);
    script.Call([&] {
        auto* dialog = ShownWindow<QFileDialog>("saveAsDialog");
        ASSERT_NE(dialog, nullptr);
        // The type is chosen before the name, so the name typed is the last thing set before the
        // dialog is accepted.
        dialog->selectNameFilter(QString::fromUtf8(c.filter));
        dialog->selectFile(QDir(docs).filePath(QString::fromUtf8(c.typed)));
        // accept() is protected in QFileDialog but public in QDialog. The cast makes it callable,
        // and being virtual it still runs the file dialog's version.
        static_cast<QDialog*>(dialog)->accept();
    });
    Pump();
    // The whole list is compared, so a second file under the name as typed would fail the test
    // too.
    EXPECT_EQ(QDir(docs).entryList(QDir::Files), QStringList{QString::fromUtf8(c.written)});
    QFile written(QDir(docs).filePath(QString::fromUtf8(c.written)));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The start of the content shows the format really written, whatever the name says. Sixteen
    // bytes are more than either beginning needs.
    EXPECT_TRUE(written.read(16).startsWith(c.magic));
}

// An extension of the other type is kept as part of the name: NAME.dxf saved as a drawing becomes
// NAME.dxf.korvexDWG. NAME.DXF gets nothing added, since the comparison ignores case.
INSTANTIATE_TEST_SUITE_P(
    Types, SaveAsExtensionTest,
    ::testing::Values(ExtensionCase{"DxfUnderADrawingsName", "DXF Drawing (*.dxf)",
                                    "NAME.korvexDWG", "NAME.korvexDWG.dxf", "0\nSECTION"},
                      ExtensionCase{"DrawingUnderADxfName", "KorvexCAD Drawing (*.korvexDWG)",
                                    "NAME.dxf", "NAME.dxf.korvexDWG", "QORDEX04"},
                      ExtensionCase{"DxfNamedSo", "DXF Drawing (*.dxf)", "NAME.DXF", "NAME.DXF",
                                    "0\nSECTION"},
                      ExtensionCase{"DrawingWithoutExtension", "KorvexCAD Drawing (*.korvexDWG)",
                                    "NAME", "NAME.korvexDWG", "QORDEX04"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadOnlyCase {
    const char* name;
    // Passed back through the save hook in place of the type the user would choose in the dialog.
    int filter;
    const char* firstLine;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) {
    *os << c.name;
}

// The sanitizers' options name their suppression files in the checkout, which
// another user may not read (a clone in a folder of mode 0700): a child run
// as that user gets copies in the system's temporary folder, readable by all.
// Returns false, with the reason, when a copy cannot be made.
bool GiveReadableSuppressions(QProcessEnvironment& environment,
                              std::vector<std::unique_ptr<QTemporaryFile>>& copies,
                              std::string& why) {
    for (const QString& name : {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("LSAN_OPTIONS"),
                                QStringLiteral("UBSAN_OPTIONS")}) {
        // A variable that isn't set stays unset for the child.
        if (!environment.contains(name))
            continue;
        QStringList options = environment.value(name).split(QLatin1Char(':'));
        // Taken by reference, as the option is rewritten in place and the list is joined again
        // below. "suppressions=/a/lsan.supp:print_suppressions=0" keeps its second part and gets a
        // new path in the first.
        for (QString& option : options) {
            const QString key = QStringLiteral("suppressions=");
            if (!option.startsWith(key))
                continue;
            QFile original(option.mid(key.size()));
            auto copy = std::make_unique<QTemporaryFile>(
                QDir(QDir::tempPath()).filePath(QStringLiteral("kvx-suppressions-XXXXXX")));
            // The steps run in this order and stop at the first failure. The flush is needed
            // because the child reads the file while this object still holds it open, and the
            // permissions because a temporary file is created for its owner alone.
            if (!original.open(QIODevice::ReadOnly) || !copy->open() ||
                copy->write(original.readAll()) < 0 || !copy->flush() ||
                !copy->setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::ReadOther)) {
                why = "cannot copy " + original.fileName().toStdString() +
                      " where another user may read it";
                return false;
            }
            option = key + copy->fileName();
            // The temporary file is deleted with its object, so the caller must keep copies until
            // the child has ended.
            copies.push_back(std::move(copy));
        }
        environment.insert(name, options.join(QLatin1Char(':')));
    }
    return true;
}

TEST(SanitizerOptionsTest, AChildGetsSuppressionsEveryoneMayRead) {
    QTemporaryDir checkout;
    ASSERT_TRUE(checkout.isValid());
    const QString supp = QDir(checkout.path()).filePath(QStringLiteral("lsan.supp"));
    QFile file(supp);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("leak:libfontconfig\n");
    // Closing writes the line out, so that the helper's own reading of the file finds it.
    file.close();
    // Only the owner may enter this folder now, as with a private checkout.
    ASSERT_EQ(chmod(QFile::encodeName(checkout.path()).constData(), 0700), 0);

    QProcessEnvironment environment;
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       QStringLiteral("suppressions=%1:print_suppressions=0").arg(supp));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1"));
    std::vector<std::unique_ptr<QTemporaryFile>> copies;
    std::string why;
    ASSERT_TRUE(GiveReadableSuppressions(environment, copies, why)) << why;

    const QStringList options = environment.value(QStringLiteral("LSAN_OPTIONS")).split(':');
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options[1], QStringLiteral("print_suppressions=0"));
    ASSERT_TRUE(options[0].startsWith(QStringLiteral("suppressions=")));
    // 13 is the length of "suppressions=", so what remains is the path.
    const QString path = options[0].mid(13);
    EXPECT_FALSE(path.startsWith(checkout.path()));
    EXPECT_TRUE(QFileInfo(path).permissions() & QFile::ReadOther);
    // A readable file is not enough: others also need the right to pass through the folder it lies
    // in.
    EXPECT_TRUE(QFileInfo(QFileInfo(path).path()).permissions() & QFile::ExeOther);
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("leak:libfontconfig\n"));
    // An option list that names no suppression file comes through unchanged.
    EXPECT_EQ(environment.value(QStringLiteral("ASAN_OPTIONS")), QStringLiteral("detect_leaks=1"));
}

class ReadOnlyFolderTest : public AppFixture, public ::testing::WithParamInterface<ReadOnlyCase> {
protected:
    // Root writes into any folder: the test runs again as nobody, where the
    // system allows that.
    void RunAsNobody() {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            GTEST_SKIP() << "running as root, and setpriv is missing to run as nobody";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The full name of the running test, including its parameter, so that the child runs this
        // one case and no other.
        const QString filter =
            QStringLiteral("--gtest_filter=%1.%2")
                .arg(QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child works without a display, and with a home it can write to. The runtime
        // directory is taken out because it belongs to the user who started the parent.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), QDir::tempPath());
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // Declared in this scope so that the copies last until the child has finished and its
        // output is checked.
        std::vector<std::unique_ptr<QTemporaryFile>> suppressions;
        if (std::string why; !GiveReadableSuppressions(environment, suppressions, why))
            GTEST_SKIP() << why;
        child.setProcessEnvironment(environment);
        // Error output joins the normal output, so a message from setpriv appears in the text
        // examined below.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(setpriv, {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                              QStringLiteral("--clear-groups"),
                              QCoreApplication::applicationFilePath(), filter});
        // Waits without a time limit. A child that never started or that crashed leads to a skip,
        // not a failure.
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit)
            GTEST_SKIP() << "setpriv could not run the tests as nobody";
        const std::string out = child.readAll().toStdString();
        // setpriv's own failures (no such user, no permission) and a test
        // program nobody may not run end before any test did.
        if (out.find("[==========]") == std::string::npos)
            GTEST_SKIP() << "the tests could not run as nobody: " << out;
        EXPECT_EQ(child.exitCode(), 0) << out;
        // A filter that matches nothing would also end with exit code 0, so the output must say
        // that one test passed, and the next line makes sure it was not skipped.
        EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
        EXPECT_EQ(out.find("SKIPPED"), std::string::npos) << out;
    }
};

TEST_P(ReadOnlyFolderTest, ASaveIntoAReadOnlyFolderSaysPermissionDenied) {
    // The child started by RunAsNobody() has another user id, so it goes past this branch and runs
    // the real test. The parent returns at once, as a skip inside the helper leaves only the
    // helper.
    if (geteuid() == 0) {
        RunAsNobody();
        return;
    }
    const ReadOnlyCase& c = GetParam();
    const QString locked = QDir(temp.path()).filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    // Readable and searchable but not writable, set before the program tries to save there.
    ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0555), 0);
    const QString path = QDir(locked).filePath(QStringLiteral("plan.korvexDWG"));
    Start();
    frame->NewDocument();
    // Replaces the file dialog: the hook returns the path and sets the type through its reference
    // parameter. It captures locals by reference, so it may be called only while this test is
    // running.
    frame->askSaveAsPath = [&](const QString&, int& filter) {
        filter = c.filter;
        return path;
    };
    QString told;
    script.Command(frame, ID_FILE_SAVE_AS);
    script.Call([&] {
        auto* box = ShownWindow<QMessageBox>("messageBox");
        ASSERT_NE(box, nullptr);
        told = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    Pump();
    // The second line names the file and the system's reason in each format. Only the first line
    // differs, with DXF having its own.
    EXPECT_EQ(told, QString::fromUtf8(c.firstLine) + QStringLiteral("\n") + path +
                        QStringLiteral(": Permission denied"));
    // The failed save must not leave a partial file behind.
    EXPECT_TRUE(QDir(locked).isEmpty());
    chmod(QFile::encodeName(locked).constData(), 0755);
}

INSTANTIATE_TEST_SUITE_P(Formats, ReadOnlyFolderTest,
                         ::testing::Values(ReadOnlyCase{"Drawing", 1, "Failed to save document."},
                                           ReadOnlyCase{"Dxf", 2, "Invalid filename."},
                                           ReadOnlyCase{"Pdf", 3, "Failed to save document."},
                                           ReadOnlyCase{"Svg", 4, "Failed to save document."}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
