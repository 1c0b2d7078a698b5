#include "shell/DesktopLauncher.h"

#include <QProcess>

namespace {
DesktopLauncher& Override() {
    static DesktopLauncher launcher;
    return launcher;
}
} // namespace

bool StartDesktopProgram(const QString& program, const QStringList& arguments) {
    if (Override())
        return Override()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

void SetDesktopLauncherForTesting(DesktopLauncher launcher) {
    Override() = std::move(launcher);
}
