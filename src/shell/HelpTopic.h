#pragma once

#include "core/String.h"

#include <QString>
#include <QStringList>

// The help anchor for a running command (0: none): the catalogue's, and
// "Main_Contents" for none or an uncatalogued id.
CString HelpTopicOfCommand(unsigned commandId);

// What starting the help for a topic runs: the page's path (with "#topic"
// for the help page) and the program that shows it.
struct CHelpLaunch {
    QString target;  // folder + "KorvexCAD.htm#" + topic, or folder + page
    QString page;    // the page's file: the target without the topic
    QString url;     // the same as a file URL
    QString program; // the desktop's opener
};
// A topic starting with "*" names a page of its own in the folder.
CHelpLaunch BuildHelpLaunch(const QString& helpFolder, const CString& topic);
// The folder the help pages are installed in: "help" beside the program.
QString HelpFolder();
// Starts the viewer; false when there is no folder or it could not start.
// A viewer that is missing or fails is reported with the page's path.
bool ShowHelp(const CString& topic);
