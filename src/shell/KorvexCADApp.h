#pragma once

#include "commands/CommandRegistry.h"
#include "commands/EditCommands.h"
#include "display/KorvexCADView.h"
#include "drawing/document/KorvexCADDoc.h"
#include "msg/CmdTarget.h"
#include "shell/AppSettings.h"
#include "shell/QtClipboard.h"

#include <QObject>
#include <QStringList>

#include <memory>

class CMainFrame;
class CQtUserMessages;

// The application: its settings, the one document and view, the main
// frame, and the way from the command line to the first window.
class CKorvexCADApp : public CCmdTarget {
public:
    // settingsFile "" is the user's own settings file.
    explicit CKorvexCADApp(const QString& settingsFile = QString());
    ~CKorvexCADApp() override;

    // arguments: the command line after the program name; a drawing named
    // there is opened, otherwise the document list shows.
    bool InitInstance(const QStringList& arguments);
    // Runs the message loop until the program ends; its exit code.
    int Run();

    CMainFrame* Frame() const { return m_frame.get(); }
    CAppSettings& Settings() { return m_settings; }

    // Large pictures and buttons on screens at least 480 pixels high.
    bool highResolution = false;
    bool openedWithFile = false;

    CKorvexCADDoc doc;
    CKorvexCADView view;
    // What Copy, Cut and Paste exchange with other programs and instances.
    CQtClipboard clipboard;
    // The drawing commands, which the frame asks before the view.
    CCommandRegistry commands;
    // What the settings say to Mirror and its family.
    CEditOptions editOptions;
    // How new dimensions look: the settings' style, which the dimension
    // commands read as they run and the style dialog changes.
    CDimensionStyle dimensionStyle;

private:
    bool PreTranslate(const struct MSG& msg);

    CAppSettings m_settings;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CQtUserMessages> m_messages;
    std::unique_ptr<QObject> m_keys;
    int m_idleId = 0;
};

// Posts the program's accelerator keys (and F1 for help) to the frame as
// key messages while the main window is active.
class CKeyTranslator : public QObject {
public:
    explicit CKeyTranslator(CMainFrame* frame) : m_frame(frame) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CMainFrame* m_frame;
};
