#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Starts a desktop program (the browser opener, the mail client) without
// waiting for it; false when it is missing or could not be started. When it
// is missing, cannot start or ends with a failure, a message box says so:
// "failure: the program's fault." and then, on a line of its own, what the
// user can do instead (afterwards, such as where the page is).
bool StartDesktopProgram(const QString& program, const QStringList& arguments,
                         const QString& failure, const QString& afterwards);

// Tests see what would be started instead; nullptr restores the real thing.
// A launcher answering false is a program that could not be started.
using DesktopLauncher = std::function<bool(const QString&, const QStringList&)>;
void SetDesktopLauncherForTesting(DesktopLauncher launcher);
