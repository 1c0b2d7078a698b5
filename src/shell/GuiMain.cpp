#include "shell/GuiMain.h"

#include "core/Module.h"
#include "core/OsPath.h"
#include "msg/MessageQueue.h"
#include "shell/KorvexCADApp.h"
#include "shell/MainFrame.h"
#include "shell/QtEventSource.h"
#include "shell/SingleInstance.h"

#include <QApplication>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <unistd.h>

namespace {
std::string AbsoluteName(const std::string& file) {
    if (file.empty() || file.front() == '/')
        return file;
    std::vector<char> folder(4096);
    while (!getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE)
            return file;
        folder.resize(folder.size() * 2);
    }
    return std::string(folder.data()) + "/" + file;
}
} // namespace

int RunGui(int argc, char** argv, const std::vector<std::string>& files) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvexCAD"));
    QApplication::setOrganizationName(QStringLiteral("Tamsel"));
    QStringList arguments;
    // Names the system gives, kept whole even when they are not UTF-8: made
    // absolute here, as bytes, since Qt's own joining would not keep them.
    for (const std::string& file : files)
        arguments << QString::fromStdU16String(PathFromOs(AbsoluteName(file)).str());
    QString drawing =
        arguments.isEmpty() ? QString() : QFileInfo(arguments.front()).absoluteFilePath();

    // A second start hands its drawing to the first and ends. While the
    // first is still coming up, try again for a while, then start anyway.
    CSingleInstance instance(QString::fromStdString(GetModuleFileName().ToUtf8()));
    for (int attempt = 0; attempt < 40 && !instance.BecomePrimary(); ++attempt) {
        if (instance.HandOver(drawing, 1000))
            return 0;
        QThread::msleep(250);
    }

    CQtEventSource source;
    ThreadMessageQueue().SetSource(&source);
    int code = 1;
    {
        CKorvexCADApp app;
        if (app.InitInstance(arguments)) {
            QObject::connect(&instance, &CSingleInstance::activationRequested,
                             [&app](const QString& path) { app.Frame()->HandOverDrawing(path); });
            code = app.Run();
        }
    }
    ThreadMessageQueue().SetSource(nullptr);
    return code;
}
