/*
 * Checks that a later start of the program passes its drawing path to the first start, and that
 * the lock deciding who is first depends on the program path and on a folder closed to others.
 * Instances with the same path and folder compete: BecomePrimary succeeds for one, and the other
 * calls HandOver, which arrives as activationRequested. The primary answers from its event loop,
 * so the hand-over tests keep a loop turning while a thread or a real process waits at the other
 * end.
 */
#include "UiFixture.h"

#include "core/OsPath.h"
#include "persistence/DocumentFiles.h"
#include "shell/SingleInstance.h"

#include <QEventLoop>
#include <QTimer>

#include <sys/stat.h>

#include <atomic>
#include <thread>

namespace {

class SingleInstanceTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        folder = QDir(temp.path()).filePath(QStringLiteral("run"));
        // Mode 0700 shuts out group and others, which IsPrivateFolder asks for. A failure here is
        // fatal, so googletest skips the test body.
        ASSERT_EQ(mkdir(QFile::encodeName(folder).constData(), 0700), 0);
    }
    QString folder;
};

// The name arrives as the bytes it was, also when they are not UTF-8.
TEST_F(SingleInstanceTest, ALaterStartHandsItsDrawingToTheFirst) {
    // The second name is not valid UTF-8: E9 opens a three-byte sequence but a space follows, and
    // FF never occurs in UTF-8.
    for (const std::string bytes : {"/home/u/plan 2.korvexDWG", "/home/u/caf\xE9 \xFF.korvexDWG"}) {
        CSingleInstance first(QStringLiteral("/usr/bin/korvexcad"), folder);
        ASSERT_TRUE(first.BecomePrimary());
        // The start value differs from both paths sent, so a signal that never came shows up in
        // the comparison.
        QString received = QStringLiteral("(nothing)");
        QEventLoop loop;
        QObject::connect(&first, &CSingleInstance::activationRequested, [&](const QString& path) {
            received = path;
            loop.quit();
        });

        // The second start runs beside the first, as another process would.
        const QString sent = QString::fromStdU16String(PathFromOs(bytes).str());
        // It stays -1 if the thread never reached its end; 0 means it became primary or the
        // hand-over failed, 1 that the path was handed over.
        std::atomic<int> result{-1};
        std::thread second([&] {
            // Built inside the thread, so that this QObject belongs to the thread that uses it.
            CSingleInstance later(QStringLiteral("/usr/bin/korvexcad"), folder);
            bool primary = later.BecomePrimary();
            bool handed = !primary && later.HandOver(sent);
            result = handed ? 1 : 0;
        });
        // The loop is the timer's receiver, so a shot still pending when this round ends is
        // dropped with it.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit); // a safety net, not a measurement
        loop.exec();
        // The thread uses this round's locals by reference and must end before they go; destroying
        // an unjoined std::thread would also terminate the program.
        second.join();
        EXPECT_EQ(result.load(), 1) << bytes;
        EXPECT_EQ(received, sent) << bytes;
        // The way back must give the same bytes, or the first instance could not open the file.
        EXPECT_EQ(PathToOs(CString(received.toStdU16String())), bytes);
    }
}

TEST_F(SingleInstanceTest, AnotherProgramPathIsAnotherProgram) {
    CSingleInstance first(QStringLiteral("/usr/bin/korvexcad"), folder);
    CSingleInstance other(QStringLiteral("/opt/korvexcad/korvexcad"), folder);
    EXPECT_TRUE(first.BecomePrimary());
    EXPECT_TRUE(other.BecomePrimary());
    EXPECT_NE(first.SocketPath(), other.SocketPath());
}

// Both instances live in one process, so the lock must refuse a second holder there too; a POSIX
// fcntl record lock, which belongs to the process, would not.
TEST_F(SingleInstanceTest, TheLockIsFreedWithTheFirstInstance) {
    {
        CSingleInstance first(QStringLiteral("/usr/bin/korvexcad"), folder);
        ASSERT_TRUE(first.BecomePrimary());
        CSingleInstance second(QStringLiteral("/usr/bin/korvexcad"), folder);
        EXPECT_FALSE(second.BecomePrimary());
    }
    CSingleInstance again(QStringLiteral("/usr/bin/korvexcad"), folder);
    EXPECT_TRUE(again.BecomePrimary());
}

TEST_F(SingleInstanceTest, AFolderOthersCanEnterIsNotUsed) {
    QString open = QDir(temp.path()).filePath(QStringLiteral("open"));
    ASSERT_EQ(mkdir(QFile::encodeName(open).constData(), 0755), 0);
    // mkdir's mode is cut by the umask: with 077 the folder would come out as 0700 and count as
    // private. chmod sets the exact bits.
    chmod(QFile::encodeName(open).constData(), 0755);
    EXPECT_FALSE(CSingleInstance::IsPrivateFolder(open));
    EXPECT_TRUE(CSingleInstance::IsPrivateFolder(folder));
    CSingleInstance instance(QStringLiteral("/usr/bin/korvexcad"), open);
    EXPECT_FALSE(instance.IsUsable());
    EXPECT_FALSE(instance.HandOver(QString()));
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderAPrivateOneIsMade) {
    QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    QString fallback = CSingleInstance::DefaultFolder();
    // Restored before the first assertion, so a failure cannot leave the variable unset for later
    // tests.
    if (!saved.isEmpty())
        qputenv("XDG_RUNTIME_DIR", saved);
    ASSERT_FALSE(fallback.isEmpty());
    EXPECT_TRUE(CSingleInstance::IsPrivateFolder(fallback));
}

} // namespace

#include "core/Module.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace {

// The real program started a second time: it finds this process holding the
// lock, hands over its drawing and exits 0 without a window of its own.
TEST_F(SingleInstanceTest, ASecondProgramStartHandsOverAndExitsZero) {
    QString program = QString::fromStdString(FolderOf(GetModuleFileName()).ToUtf8()) +
                      QStringLiteral("korvexcad");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    // The lock is found by program path and folder, so both must match what the started process
    // works out for itself.
    CSingleInstance first(program, folder);
    ASSERT_TRUE(first.BecomePrimary());
    QString received;
    QObject::connect(&first, &CSingleInstance::activationRequested,
                     [&](const QString& path) { received = path; });

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Leads the second process to the folder in which this one holds its lock.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    QString drawing = QDir(temp.path()).filePath(QStringLiteral("handed.korvexDWG"));
    CKorvexCADDoc doc;
    doc.OnNewDocument();
    ASSERT_TRUE(SaveDrawingFile(doc, CString(drawing.toStdU16String())));
    second.start(program, {drawing});
    ASSERT_TRUE(second.waitForStarted());
    // This process answers while the second one waits for it.
    QEventLoop loop;
    QObject::connect(&second, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit); // a safety net, not a measurement
    // If the process has already ended, its finished signal is past and the loop would wait out
    // the whole 20 seconds.
    if (second.state() != QProcess::NotRunning)
        loop.exec();
    EXPECT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(received, drawing);
    if (second.state() != QProcess::NotRunning)
        second.kill();
}

} // namespace
