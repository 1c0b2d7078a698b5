#include "shell/DesktopLauncher.h"

#include "core/UserMessages.h"
#include "msg/MessagePump.h"
#include "msg/MsgWnd.h"

#include <QProcess>
#include <QStandardPaths>

#include <map>

namespace {

DesktopLauncher& Override() {
    static DesktopLauncher launcher;
    return launcher;
}

constexpr UINT WM_KVX_LAUNCH_FAILED = WM_USER + 0x101;

// Tells about failed starts from our own loop: a program ends while Qt
// delivers its events, where no box should open.
// Each message names its own text, so that one dropped from the queue never
// brings another's up.
class CLaunchFailures : public CMsgWnd {
public:
    CLaunchFailures() {
        MapMessage(WM_KVX_LAUNCH_FAILED, [this](WPARAM, LPARAM number) -> LRESULT {
            auto it = m_texts.find(number);
            if (it == m_texts.end())
                return 0;
            const CString text(it->second.toStdU16String());
            m_texts.erase(it);
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        });
    }
    void Tell(const QString& text) {
        m_texts.emplace(++m_last, text);
        PostMessage(WM_KVX_LAUNCH_FAILED, 0, m_last);
    }

private:
    std::map<LPARAM, QString> m_texts;
    LPARAM m_last = 0;
};

CLaunchFailures& Failures() {
    // Never destroyed: a program may end after the window has gone.
    static auto* failures = new CLaunchFailures;
    return *failures;
}

} // namespace

bool StartDesktopProgram(const QString& program, const QStringList& arguments,
                         const QString& failure, const QString& afterwards) {
    const auto tell = [=](const QString& fault) {
        Failures().Tell(failure + QStringLiteral(": ") + fault + QStringLiteral(".\n") +
                        afterwards);
    };
    if (Override()) {
        if (Override()(program, arguments))
            return true;
        tell(program + QStringLiteral(" could not be started"));
        return false;
    }
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        tell(program + QStringLiteral(" was not found"));
        return false;
    }
    // Its messages go where ours go; it reads nothing. It is never destroyed
    // while it runs, since that would end it: a browser opener may run as long
    // as the browser.
    auto* process = new QProcess;
    process->setProgram(path);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, [=](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        tell(program + QStringLiteral(" could not be started"));
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, [=](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit)
            tell(program + QStringLiteral(" crashed"));
        else if (code != 0)
            tell(program + QStringLiteral(" failed with exit code %1").arg(code));
        process->deleteLater();
    });
    process->start();
    return true;
}

void SetDesktopLauncherForTesting(DesktopLauncher launcher) {
    Override() = std::move(launcher);
}
