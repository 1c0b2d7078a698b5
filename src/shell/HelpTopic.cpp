/*
 * Turns a command or topic into a help page and hands its URL to the desktop's opener. ShowHelp
 * joins the parts: HelpFolder finds the folder, BuildHelpLaunch makes path and URL, and
 * StartDesktopProgram runs the result.
 */
#include "shell/HelpTopic.h"

#include "core/Module.h"
#include "resources/CommandCatalogue.h"
#include "shell/DesktopLauncher.h"

#include <QUrl>

CString HelpTopicOfCommand(unsigned commandId) {
    const CCommandInfo* command = commandId != 0 ? FindCommand(commandId) : nullptr;
    return CString(command ? command->help : "Main_Contents");
}

CHelpLaunch BuildHelpLaunch(const QString& helpFolder, const CString& topic) {
    CHelpLaunch launch;
    launch.program = QStringLiteral("xdg-open");
    QString folder = helpFolder;
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    QString t = QString::fromStdU16String(topic.str());
    QUrl url;
    // With the folder "/opt/cad/help", "*Layers.htm" gives "/opt/cad/help/Layers.htm", while
    // "Lines" gives the target "/opt/cad/help/KorvexCAD.htm#Lines".
    if (t.startsWith(u'*')) {
        launch.target = launch.page = folder + t.mid(1);
        url = QUrl::fromLocalFile(launch.target);
    } else {
        launch.page = folder + QStringLiteral("KorvexCAD.htm");
        launch.target = launch.page + u'#' + t;
        url = QUrl::fromLocalFile(launch.page);
        // Set apart from the path, since fromLocalFile takes a "#" as part of the file name and
        // would escape it.
        url.setFragment(t);
    }
    launch.url = url.toString();
    return launch;
}

QString HelpFolder() {
    QString program = QString::fromStdString(FolderOf(GetModuleFileName()).ToUtf8());
    if (program.isEmpty())
        return QString();
    // Appended without a slash, so FolderOf has to leave the trailing one on.
    return program + QStringLiteral("help");
}

bool ShowHelp(const CString& topic) {
    QString folder = HelpFolder();
    if (folder.isEmpty())
        return false;
    CHelpLaunch launch = BuildHelpLaunch(folder, topic);
    return StartDesktopProgram(launch.program, {launch.url},
                               QStringLiteral("The help could not be shown"),
                               QStringLiteral("The help page is ") + launch.page);
}
