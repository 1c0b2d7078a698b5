#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Starts a desktop program (the browser opener, the mail client) without
// waiting for it; false when it could not be started.
bool StartDesktopProgram(const QString& program, const QStringList& arguments);

// Tests see what would be started instead; nullptr restores the real thing.
using DesktopLauncher = std::function<bool(const QString&, const QStringList&)>;
void SetDesktopLauncherForTesting(DesktopLauncher launcher);
