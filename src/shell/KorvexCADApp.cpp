/*
 * Wires the document, view, frame and commands together for one run of the program and takes the
 * wiring apart again. InitInstance builds the frame, registers the commands, loads the settings
 * and hooks into the message pump; Run then loops and saves the window's size and bars. Keys
 * travel from CKeyTranslator's event filter through the message queue to PreTranslate, which calls
 * the help or looks up the accelerator. The destructor withdraws the hooks that point into this
 * object, since the pump, the user messages and the hatch options are reached globally.
 */
#include "shell/KorvexCADApp.h"

#include "commands/ClipboardCommands.h"
#include "commands/DimensionCommands.h"
#include "commands/DrawCommands.h"
#include "commands/HatchOptions.h"
#include "commands/InquiryCommands.h"
#include "commands/ModifyCommands.h"
#include "commands/ShapeCommands.h"
#include "commands/TextInsertCommands.h"
#include "commands/UndoCommands.h"
#include "geometry/Geometry.h"
#include "msg/Accelerator.h"
#include "msg/MessagePump.h"
#include "msg/MessageQueue.h"
#include "resources/ShellTables.h"
#include "shell/CommandBar.h"
#include "shell/CommandPalette.h"
#include "shell/DialogCommands.h"
#include "shell/DrawingPane.h"
#include "shell/HatchOptionsWindow.h"
#include "shell/KorvexToolBar.h"
#include "shell/MainFrame.h"
#include "shell/PromptBar.h"
#include "shell/QtEventSource.h"
#include "shell/QtUserMessages.h"
#include "shell/ShellMessages.h"
#include "shell/TextEntryWindow.h"
#include "shell/TextStyleDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

CKorvexCADApp::CKorvexCADApp(const QString& settingsFile) : m_settings(settingsFile) {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        highResolution = screen->size().height() >= 480;
}

CKorvexCADApp::~CKorvexCADApp() {
    if (QCoreApplication::instance() && m_keys)
        QCoreApplication::instance()->removeEventFilter(m_keys.get());
    // Only our own handler is withdrawn; one set by someone else since then stays.
    if (GetUserMessages() == m_messages.get())
        SetUserMessages(nullptr);
    ThreadMessagePump().SetPreTranslate(nullptr);
    ThreadMessagePump().RemoveIdleHandler(m_idleId);
    // The options outlive us: their dialog's window must not.
    CHatchOptions::Instance().ask = nullptr;
    doc.RemoveView(&view);
    // Reset by hand so that the frame goes before m_messages and m_keys: declared after it, they
    // would otherwise be destroyed first.
    m_frame.reset();
}

bool CKorvexCADApp::InitInstance(const QStringList& arguments) {
    // A first guess from the command line, corrected below once it is known whether the drawing
    // opened.
    openedWithFile = !arguments.isEmpty();
    RegisterShellMessages();
    doc.AddView(&view);

    m_frame = std::make_unique<CMainFrame>(&doc, &view, highResolution);
    m_frame->openedWithFile = openedWithFile;
    m_frame->settings = &m_settings;
    m_frame->SetApplication(this);
    m_frame->SetCommands(&commands);
    RegisterDrawCommands(commands, view);
    CHatchOptions& hatch = CHatchOptions::Instance();
    hatch.pattern = m_settings.HatchPattern().toStdString();
    hatch.scale = m_settings.HatchScale();
    // The settings hold degrees, the options radians: 45 becomes about 0.785 here and is turned
    // back into 45 when the dialog's values are saved.
    hatch.angle = m_settings.HatchAngle() * kPi / 180;
    hatch.ask = [this](CHatchOptions& options) {
        // A cancelled dialog returns before SetHatch, so the settings keep their last accepted
        // values.
        if (!RunHatchOptionsWindow(m_frame.get(), options))
            return false;
        m_settings.SetHatch(QString::fromStdString(options.pattern), options.scale,
                            options.angle * 180 / kPi);
        return true;
    };
    RegisterTextInsertCommands(commands, view,
                               {[this](CTextStyleTable& styles, CTextStyle* current) {
                                    return std::unique_ptr<CTextEntryChoice>(
                                        MakeTextEntryWindow(m_frame.get(), styles, current));
                                },
                                [this](const CBlockTable& blocks) {
                                    return MakeBlockInsertWindow(m_frame.get(), blocks);
                                }});
    RegisterModifyCommands(commands, view);
    RegisterEditCommands(commands, view, editOptions);
    RegisterShapeCommands(commands, view);
    RegisterInquiryCommands(commands, view);
    dimensionStyle = m_settings.DimensionStyle();
    RegisterDimensionCommands(commands, view, dimensionStyle);
    RegisterClipboardCommands(commands, view, clipboard);
    RegisterDialogCommands(*this);
    RegisterUndoCommands(commands, view);
    // One command run, however it ends, is one step of the history.
    doc.GetHistory().SetMemoryLimit(m_settings.UndoMemoryLimit());
    view.Input().snapAperturePixels = m_settings.SnapAperturePixels();
    editOptions.mirrorText = m_settings.MirrorText();
    view.Input().snapModes = m_settings.SnapModes();
    view.Input().orthoOn = m_settings.Ortho();
    // Writes both values back when the input reports a change, so the next start loads them in the
    // lines above.
    view.Input().settingsChanged = [this] {
        m_settings.SetSnapModes(view.Input().snapModes);
        m_settings.SetOrtho(view.Input().orthoOn);
    };
    m_frame->SetRunBracket([this] { doc.GetHistory().BeginStep(); },
                           [this] { doc.GetHistory().EndStep(); });
    // The frame has its settings, commands and run bracket by now. A failure returns before the
    // message, key and idle hooks are installed, so the destructor has to cope with m_messages and
    // m_keys being null.
    if (!m_frame->OnCreate())
        return false;
    m_messages = std::make_unique<CQtUserMessages>(m_frame.get());
    m_messages->told = [this](const CString& text) { view.CommandLine().Tell(text); };
    SetUserMessages(m_messages.get());
    m_keys = std::make_unique<CKeyTranslator>(m_frame.get());
    QCoreApplication::instance()->installEventFilter(m_keys.get());
    ThreadMessagePump().SetPreTranslate([this](const MSG& msg) { return PreTranslate(msg); });
    // With nothing to do, the bars catch up with the commands' states.
    m_idleId = ThreadMessagePump().AddIdleHandler([this](long count) {
        // Works only on the call with count 0, so a longer idle spell does not repeat the updates.
        if (count != 0)
            return false;
        if (!m_frame->IsDocumentListShown()) {
            if (m_frame->toolBar)
                m_frame->toolBar->UpdateButtons(*m_frame);
            if (CDrawingPane* pane = m_frame->Pane())
                pane->Palette()->UpdateChecks(*m_frame);
        }
        if (m_frame->promptBar && m_frame->promptBar->isVisible())
            m_frame->promptBar->UpdateButtons(*m_frame);
        if (m_frame->mainMenuBar)
            m_frame->mainMenuBar->UpdateItems();
        return false;
    });

    // A drawing that cannot be read has been reported in a box; the list then
    // shows as at a start without one, and closing a drawing later opened
    // from it does not end the program.
    bool opened = !arguments.isEmpty() && m_frame->OpenDocumentFile(arguments.front());
    openedWithFile = m_frame->openedWithFile = opened;
    // If no drawing was opened and the list cannot be shown either, an empty drawing takes their
    // place.
    if (!opened && !m_frame->ShowDocumentList(m_settings.DocumentsFolder()))
        m_frame->NewDocument();
    // Four fifths of the screen the first time, then the size it was closed with.
    QSize size = m_settings.WindowSize();
    // No valid stored size means a first start: an available area of 1920 by 1040 gives 1536 by
    // 832. 800 by 600 is left for the case without a screen.
    if (!size.isValid()) {
        size = QSize(800, 600);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            size = screen->availableGeometry().size() * 4 / 5;
    }
    m_frame->resize(size);
    m_frame->show();
    return true;
}

bool CKorvexCADApp::PreTranslate(const MSG& msg) {
    if (msg.message != WM_KEYDOWN)
        return false;
    // Plain F1 is taken before the accelerator table is asked; F1 with a modifier still goes to
    // the table. Returning true marks the message as handled.
    if (msg.wParam == VK_F1 && msg.keyState == 0) {
        m_frame->OnHelp();
        return true;
    }
    return TranslateAccelerator(m_frame.get(), AllAccelerators(), msg);
}

int CKorvexCADApp::Run() {
    const int code = ThreadMessagePump().Run();
    if (m_frame) {
        // A maximized window saves the size it would be restored to; otherwise the next start
        // would open a normal window as large as the screen.
        m_settings.SetWindowSize(m_frame->isMaximized() ? m_frame->normalGeometry().size()
                                                        : m_frame->size());
        m_settings.SetWindowState(m_frame->SaveBarsState());
    }
    return code;
}

bool CKeyTranslator::eventFilter(QObject* watched, QEvent* event) {
    // Keys for a modal dialog, or for a window other than the main one, go on to Qt untouched.
    if (event->type() != QEvent::KeyPress || QApplication::activeModalWidget() ||
        QApplication::activeWindow() != m_frame)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    UINT vk = VirtualKeyOf(key->key());
    UINT state = KeyStateOf(key->modifiers());
    bool ours = (vk == VK_F1 && state == 0) || FindAccelerator(AllAccelerators(), vk, state);
    if (!ours)
        return false;
    // Delete and Ctrl+A edit the text of a field that has the keys.
    const bool editingKey = (vk == VK_DELETE && state == 0) || (vk == 'A' && state == MK_CONTROL);
    QWidget* focus = QApplication::focusWidget();
    // The key stays with the text field, so Delete removes a character there instead of starting
    // the program's command. Other accelerators are taken even while a field has the focus.
    if (editingKey && focus &&
        (focus->inherits("QLineEdit") || focus->inherits("QAbstractSpinBox") ||
         focus->inherits("QTextEdit") || focus->inherits("QPlainTextEdit")))
        return false;
    // Posted rather than run here, so the command starts from the message loop and not inside Qt's
    // event delivery. Returning true keeps the focused widget from handling the same key again.
    ThreadMessageQueue().Post(MSG{m_frame, WM_KEYDOWN, vk, 1, state});
    return true;
}
