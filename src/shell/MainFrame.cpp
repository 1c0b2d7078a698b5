/*
 * Runs the main window as two pages, the document list and the drawing, around one document that
 * is reused for each drawing. ShowDocumentList and ShowDrawing switch the page together with its
 * menu bar, docks and bars; opening and New end in ShowDrawing, CloseDrawing goes back to the
 * list. Steps that would drop a shown drawing ask SaveModified first, and false from it stops
 * them. Closing, recent files and handed over drawings go through posted messages, so a running
 * command can be cancelled before a file opens. The constructor builds no widgets; OnCreate must
 * follow before a page is shown.
 */
#include "shell/MainFrame.h"

#include "commands/CommandNeeds.h"
#include "core/Numbers.h"
#include "core/UserMessages.h"
#include "display/KorvexCADView.h"
#include "drawing/document/KorvexCADDoc.h"
#include "msg/CmdUI.h"
#include "msg/MessagePump.h"
#include "persistence/DocumentFiles.h"
#include "qt/QtDialog.h"
#include "resources/CommandCatalogue.h"
#include "resources/CommandIds.h"
#include "resources/ShellTables.h"
#include "resources/StringTable.h"
#include "shell/AboutDialog.h"
#include "shell/AppSettings.h"
#include "shell/CommandBar.h"
#include "shell/CommandIcons.h"
#include "shell/CommandLineDock.h"
#include "shell/DesktopLauncher.h"
#include "shell/DocListWidget.h"
#include "shell/DocumentFolder.h"
#include "shell/DrawingPane.h"
#include "shell/HelpTopic.h"
#include "shell/KorvexToolBar.h"
#include "shell/LayerBoxWidget.h"
#include "shell/LayerPanelDock.h"
#include "shell/PrintDrawing.h"
#include "shell/PromptBar.h"
#include "shell/PropertiesDock.h"
#include "shell/QtStrings.h"
#include "shell/ShellMessages.h"
#include "shell/SteadyToolBar.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

CMainFrame::CMainFrame(CKorvexCADDoc* doc, CKorvexCADView* view, bool large)
    : m_doc(doc), m_view(view), m_large(large) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QStringLiteral("korvexCAD"));
    SetReplacementList(ReplacingCommands(), ID_PROMPT_CANCEL);
    // Commands that need a drawing are judged against a null document while the list shows, though
    // m_doc itself stays set. The test for m_pages is needed besides IsDocumentListShown, which
    // also answers false before OnCreate has made the pages.
    SetPrecondition([this](UINT id) {
        return CommandNeedsMet(id, m_pages && !IsDocumentListShown() ? m_doc : nullptr);
    });
    MapCommands();
    // The process-wide main window: messages posted without a window come here.
    ThreadMessagePump().SetMainWnd(this);
}

// The view was handed in and may live longer than the frame, so the callback that holds this is
// taken out of its command line. The pump's main window is cleared only if it is still this frame,
// so a window set later keeps its place.
CMainFrame::~CMainFrame() {
    if (m_view)
        m_view->CommandLine().isEnabled = nullptr;
    if (m_pane)
        m_pane->OnDestroy();
    if (ThreadMessagePump().GetMainWnd() == this)
        ThreadMessagePump().SetMainWnd(nullptr);
}

// The order matters. MakeDesktopBars comes after the command line and properties docks are added,
// because it restores the saved window state and Qt can only place docks and bars that already
// exist. It also needs mainMenuBar, to put the recent files into it. Both docks start hidden;
// ShowDrawing shows them.
bool CMainFrame::OnCreate() {
    // The menu holder keeps both bars; one shows at a time.
    m_menuHolder = new QWidget(this);
    auto* menus = new QVBoxLayout(m_menuHolder);
    menus->setContentsMargins(0, 0, 0, 0);
    menus->setSpacing(0);
    mainMenuBar = new CCommandBar(IDR_MAINFRAME, this, m_menuHolder);
    mainMenuBar->setObjectName(QStringLiteral("mainMenuBar"));
    menus->addWidget(mainMenuBar);
    // The Close button sends command 1 (OK), which closes the drawing.
    m_closeButton = new QToolButton(mainMenuBar);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    if (const CCommandInfo* close = FindCommand(ID_OK)) {
        QString tip = QString::fromUtf8(close->description);
        for (const QKeySequence& key : ShortcutsOf(ID_OK))
            tip += QStringLiteral(" (") + key.toString() + u')';
        m_closeButton->setText(QString::fromUtf8(close->label));
        m_closeButton->setToolTip(tip);
    }
    m_closeButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(m_closeButton, &QToolButton::clicked, this,
            [this] { PostMessage(WM_COMMAND, MAKEWPARAM(ID_OK, 0), 0); });
    mainMenuBar->setCornerWidget(m_closeButton, Qt::TopRightCorner);
    setMenuWidget(m_menuHolder);

    m_pages = new QStackedWidget(this);
    m_docList = new CDocListWidget(m_pages);
    m_docList->onOpen = [this](const QString& path) { OpenDocumentFile(path); };
    m_pages->addWidget(m_docList);
    m_pane = new CDrawingPane(this, m_view, m_large, m_pages);
    m_pages->addWidget(m_pane);
    setCentralWidget(m_pages);
    m_pane->OnCreate();
    // Under the view, above the tool bar; only with a drawing.
    m_commandLine = new CCommandLineDock(m_view->CommandLine(), m_pane, this);
    addDockWidget(Qt::BottomDockWidgetArea, m_commandLine);
    m_commandLine->hide();
    // Beside the view, only with a drawing.
    m_properties = new CPropertiesDock(*m_view, this);
    addDockWidget(Qt::RightDockWidgetArea, m_properties);
    resizeDocks({m_properties}, {200}, Qt::Horizontal);
    m_properties->hide();
    // The answer comes from the frame's own command update: a CCmdUI is made for the id, passed
    // through UpdateCmdUI and read back. The callback holds this, which is why the destructor
    // removes it.
    m_view->CommandLine().isEnabled = [this](unsigned id) {
        CCmdUI ui(id);
        UpdateCmdUI(ui);
        return ui.IsEnabled();
    };
    MakeDesktopBars();
    m_pointerPosition = new QLabel(this);
    m_pointerPosition->setObjectName(QStringLiteral("pointerPosition"));
    statusBar()->addWidget(m_pointerPosition);
    m_statusText = new QLabel(this);
    m_statusText->setObjectName(QStringLiteral("statusText"));
    statusBar()->addWidget(m_statusText, 1);
    statusBar()->setSizeGripEnabled(false);
    return true;
}

void CMainFrame::ShowPointerPosition(const CPoint2D& world, const CString& beside) {
    if (!m_pointerPosition)
        return;
    // A full stop as decimal mark whatever the locale: a comma separates x and y.
    QString text = QString::fromStdString(kvx::FormatReadable(world.x, 'f', 4) + ", " +
                                          kvx::FormatReadable(world.y, 'f', 4));
    if (!beside.IsEmpty())
        text += QStringLiteral("    ") + ToQString(beside);
    m_pointerPosition->setText(text);
}

void CMainFrame::ShowStatusText(const CString& text) {
    if (m_statusText)
        m_statusText->setText(QString::fromStdString(text.ToUtf8()));
}

QString CMainFrame::StatusText() const {
    return m_statusText ? m_statusText->text() : QString();
}

QString CMainFrame::PointerPositionText() const {
    return m_pointerPosition ? m_pointerPosition->text() : QString();
}

// Called from the constructor, before any widget exists. The handlers read the members when a
// message arrives, not now, and several test pointers that OnCreate or CreateBars fill.
void CMainFrame::MapCommands() {
    MapMessage(g_SetTBBtnMsg, [this](WPARAM w, LPARAM l) -> LRESULT {
        OnButtonState(w, l);
        return 0;
    });
    MapMessage(g_uShowCmdPalette, [this](WPARAM w, LPARAM l) -> LRESULT {
        // The active view handles it.
        if (m_pane && !IsDocumentListShown())
            return m_pane->SendMessage(g_uShowCmdPalette, w, l);
        return 0;
    });
    // False from SaveModified, after a cancel or a failed save, leaves the window open. Otherwise
    // m_closing is set before the window is hidden, so closeEvent accepts a close from then on,
    // and the quit message ends the loop.
    MapMessage(WM_CLOSE, [this](WPARAM, LPARAM) -> LRESULT {
        if (!SaveModified())
            return 0;
        m_closing = true;
        if (m_pane)
            m_pane->OnDestroy();
        hide();
        PostQuitMessage(0);
        return 0;
    });
    MapMessage(WM_KVX_HANDOVER, [this](WPARAM, LPARAM) -> LRESULT {
        if (m_handedOver.isEmpty())
            return 0;
        // Both messages are posted, the cancel first, so the cancel is handled before this one
        // comes round again; if a command is still running then, the round repeats. The path stays
        // in m_handedOver meanwhile. Each message opens one path, matching the one message
        // HandOverDrawing posts per path.
        if (runningCommandId != 0) {
            // Opening waits until the running command has been cancelled.
            PostMessage(WM_COMMAND, MAKEWPARAM(ID_PROMPT_CANCEL, 0), 0);
            PostMessage(WM_KVX_HANDOVER);
            return 0;
        }
        QString path = m_handedOver.takeFirst();
        OpenDocumentFile(path);
        return 0;
    });
    MapMessage(WM_KVX_OPEN_RECENT, [this](WPARAM, LPARAM) -> LRESULT {
        if (m_recentChosen.isEmpty())
            return 0;
        if (runningCommandId != 0) {
            // As a drawing handed over: the running command is cancelled first.
            PostMessage(WM_COMMAND, MAKEWPARAM(ID_PROMPT_CANCEL, 0), 0);
            PostMessage(WM_KVX_OPEN_RECENT);
            return 0;
        }
        // The choice is emptied before the opening starts, since opening can show message boxes; a
        // new choice made meanwhile is then not wiped afterwards.
        OpenRecent(std::exchange(m_recentChosen, QString()));
        return 0;
    });

    MapCommand(ID_FILE_NEW, [this] { NewDocument(); });
    MapCommand(ID_FILE_OPEN, [this] { OpenWithDialog(); });
    MapCommand(ID_FILE_SAVE, [this] { SaveDocument(); });
    MapCommand(ID_FILE_SAVE_AS, [this] {
        // A waiting request is cancelled first; the command comes back.
        if (!m_view || !m_view->Input().EndRequestForSaveAs())
            SaveDocumentAs();
    });
    MapCommand(ID_FILE_PRINT, [this] {
        if (m_doc)
            PrintDrawing(this, *m_doc);
    });
    for (unsigned id : {ID_FILE_EXPORT_PDF, ID_FILE_EXPORT_SVG, ID_FILE_EXPORT_DXF})
        MapCommand(id, [this, id] { Export(id); });
    MapCommand(ID_APP_EXIT, [this] { PostMessage(WM_CLOSE); });
    MapCommand(ID_APP_ABOUT, [this] { ShowAboutBox(this); });
    MapCommand(ID_CONTACT, [] { ShowHelp(CString("*korvexCAD_SM2DT.HTM")); });
    MapCommand(ID_FILE_SEND_MAIL, [this] { SendSelectedByMail(); });
    MapUpdate(ID_FILE_SEND_MAIL,
              [this](CCmdUI& ui) { ui.Enable(m_docList && m_docList->SelectedCount() == 1); });
    MapCommand(ID_FILE_RENAME_MOVE, [this] { RenameOrMoveSelected(); });
    MapUpdate(ID_FILE_RENAME_MOVE,
              [this](CCmdUI& ui) { ui.Enable(m_docList && m_docList->SelectedCount() >= 1); });
}

// wParam packs the bar in its low word and the command in its high word: 0x80050001 means bar 1,
// command 0x8005. The tool bars follow only for BUTTON_STATE_TOOLBAR, but the main menu's check
// mark follows whichever bar was named, as long as the command is not 0.
void CMainFrame::OnButtonState(WPARAM wParam, LPARAM lParam) {
    const unsigned bar = LOWORD(wParam), id = HIWORD(wParam);
    const bool on = LOWORD(static_cast<std::uintptr_t>(lParam)) != 0;
    if (bar == BUTTON_STATE_TOOLBAR && toolBar)
        toolBar->CheckButton(id, on);
    if (bar == BUTTON_STATE_TOOLBAR)
        for (CSteadyToolBar* steady : m_steadyBars)
            steady->CheckButton(id, on);
    if (id != 0 && mainMenuBar)
        mainMenuBar->CheckMenuItem(id, on);
}

void CMainFrame::CreateBars() {
    if (!toolBar) {
        toolBar = new CKorvexToolBar(this, m_large, this);
        addToolBar(Qt::BottomToolBarArea, toolBar);
    }
    if (!promptBar)
        promptBar = new CPromptBar(this, m_large, this);
    promptBar->hide();
    currentBar = toolBar;
    if (!toolBar || !promptBar)
        PostQuitMessage(0);
}

void CMainFrame::HideBars() {
    if (toolBar)
        toolBar->hide();
    if (promptBar)
        promptBar->hide();
}

void CMainFrame::ShowPromptBar(bool on) {
    if (!promptBar || !toolBar)
        return;
    if (on) {
        // The prompt bar is laid over the tool bar, which stays visible underneath, so the view
        // keeps its size when the two change places. raise() puts it above its sibling.
        // RecalcLayout repeats the geometry when the window is resized.
        promptBar->setGeometry(toolBar->geometry());
        promptBar->show();
        promptBar->raise();
        currentBar = promptBar;
    } else {
        promptBar->hide();
        currentBar = toolBar;
    }
}

void CMainFrame::SetPromptText(const CString& text) {
    if (promptBar)
        promptBar->SetPromptText(text);
}

void CMainFrame::PutCommandOnToolBar(unsigned id) {
    if (toolBar)
        toolBar->PutCommandOnToolBar(id);
}

// The list's bar is made when the list is entered and deleted when a drawing shows, so its recent
// menu is added anew each time; the main bar lives on and is only hidden. The pointer must go back
// to null after the delete, since it decides whether a bar has to be made.
void CMainFrame::ShowMenuBar(bool docList) {
    if (docList && !docListMenuBar) {
        docListMenuBar = new CCommandBar(IDR_DOCLIST_MENU, this, m_menuHolder);
        docListMenuBar->setObjectName(QStringLiteral("docListMenuBar"));
        m_menuHolder->layout()->addWidget(docListMenuBar);
        AddRecentMenu(docListMenuBar);
    } else if (!docList && docListMenuBar) {
        delete docListMenuBar;
        docListMenuBar = nullptr;
    }
    mainMenuBar->setVisible(!docList);
    if (docListMenuBar)
        docListMenuBar->setVisible(true);
}

// The pane's OnDestroy runs first, while it is still the active view. ShowDrawingBars then notes
// which bars the user had before hiding them. An empty folder means the one the list already has.
// The document is not emptied here; CloseDrawing does that before it calls this.
bool CMainFrame::ShowDocumentList(const QString& folder) {
    if (m_pane)
        m_pane->OnDestroy();
    ShowMenuBar(true);
    if (m_commandLine)
        m_commandLine->hide();
    if (m_properties)
        m_properties->hide();
    ShowDrawingBars(false);
    SetActiveView(nullptr, nullptr);
    m_pages->setCurrentWidget(m_docList);
    setWindowTitle(QStringLiteral("korvexCAD"));
    return m_docList->ShowFolder(folder.isEmpty() ? m_docList->Folder() : folder);
}

// Expects the document to be loaded or set up already, as the title is read from it.
// OnInitialUpdate comes after the page, docks and bars are switched, so it runs with the drawing
// page current, and RecalcLayout then fits a visible prompt bar.
void CMainFrame::ShowDrawing() {
    ShowMenuBar(false);
    // The document's commands are the frame's here: it has no handlers of its own.
    SetActiveView(m_pane, nullptr);
    m_pages->setCurrentWidget(m_pane);
    if (toolBar)
        toolBar->show();
    if (m_commandLine)
        m_commandLine->show();
    if (m_properties)
        m_properties->show();
    ShowDrawingBars(true);
    setWindowTitle(ToQString(m_doc->GetTitle()) + QStringLiteral(" - korvexCAD"));
    m_pane->OnInitialUpdate();
    RecalcLayout();
}

bool CMainFrame::IsDocumentListShown() const {
    return m_pages && m_pages->currentWidget() == m_docList;
}

// While the list shows there is no drawing to lose, so the question is skipped. The path is made
// absolute because a relative one in the recent files would depend on the working directory of a
// later run. It is added only once the file has opened; on failure the page is not switched.
bool CMainFrame::OpenDocumentFile(const QString& path) {
    if (!IsDocumentListShown() && !SaveModified())
        return false;
    QString full = QFileInfo(path).absoluteFilePath();
    if (!OpenDrawingFile(*m_doc, FromQString(full)))
        return false;
    if (settings)
        settings->AddRecentFile(full);
    ShowDrawing();
    return true;
}

bool CMainFrame::NewDocument() {
    if (!IsDocumentListShown() && !SaveModified())
        return false;
    m_doc->DeleteContents();
    if (!m_doc->OnNewDocument())
        return false;
    // A new drawing is named in the documents folder but not written yet.
    if (m_docList && !m_docList->Folder().isEmpty()) {
        // Only the title is taken from the unused path, without the folder and the last suffix: a
        // path ending in "Plan.korvexDWG" gives "Plan".
        QString path = CDocumentFolder(m_docList->Folder()).UnusedDrawingPath();
        m_doc->SetTitle(FromQString(QFileInfo(path).completeBaseName()));
    }
    ShowDrawing();
    return true;
}

QString CMainFrame::DefaultOpenPath() {
    const QString folder = !m_doc->GetPathName().IsEmpty()
                               ? QFileInfo(ToQString(m_doc->GetPathName())).absolutePath()
                           : m_docList ? m_docList->Folder()
                                       : QString();
    // Qt's own dialog on our loop, as Save As has it.
    QFileDialog dialog(this, QStringLiteral("Open"), folder,
                       QStringLiteral("Drawings (*.korvexDWG *.dxf);;KorvexCAD Drawing "
                                      "(*.korvexDWG);;DXF Drawing (*.dxf)"));
    dialog.setObjectName(QStringLiteral("openDialog"));
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (CQtDialog(&dialog, nullptr).DoModal() != IDOK || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

bool CMainFrame::OpenWithDialog() {
    // A set askOpenPath stands in for the dialog; askSaveAsPath, askExportPath and askRenameTarget
    // do the same for theirs.
    const QString path = askOpenPath ? askOpenPath() : DefaultOpenPath();
    return !path.isEmpty() && OpenDocumentFile(path);
}

// Returns the path to write and sets filter to the format: 1 for the drawing's own, 2 for DXF, or
// kSaveAsPdf and kSaveAsSvg for a page. An empty path means cancelled, and filter then has no
// meaning.
QString CMainFrame::DefaultSaveAsPath(int& filter) {
    filter = 1;
    QString proposed = ToQString(ProposedSaveAsName(*m_doc));
    if (QFileInfo(proposed).isRelative() && m_docList && !m_docList->Folder().isEmpty())
        proposed = QDir(m_docList->Folder()).filePath(proposed);
    // Qt's own dialog, not the desktop's, so it runs on our loop like every
    // other window; replacing a file is asked there too.
    QFileDialog dialog(this, QStringLiteral("Save Drawing As"), QFileInfo(proposed).absolutePath(),
                       QStringLiteral("KorvexCAD Drawing (*.korvexDWG);;DXF Drawing (*.dxf);;"
                                      "PDF Page (*.pdf);;SVG Page (*.svg)"));
    dialog.setObjectName(QStringLiteral("saveAsDialog"));
    // Qt's own overwrite question is off because it would ask about the name as typed. The suffix
    // is added afterwards, so only the loop below knows which file would be replaced.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(QFileInfo(proposed).fileName());
    for (;;) {
        if (CQtDialog(&dialog, nullptr).DoModal() != IDOK || dialog.selectedFiles().isEmpty())
            return QString();
        QString path = dialog.selectedFiles().front();
        const QString chosen = dialog.selectedNameFilter();
        filter = chosen.contains(QStringLiteral("*.dxf"))   ? 2
                 : chosen.contains(QStringLiteral("*.pdf")) ? kSaveAsPdf
                 : chosen.contains(QStringLiteral("*.svg")) ? kSaveAsSvg
                                                            : 1;
        // The type chosen is the format written, and the name says so: DXF
        // text under a drawing's name could not be opened again.
        static const QString kSuffixes[] = {QStringLiteral(".korvexDWG"), QStringLiteral(".dxf"),
                                            QStringLiteral(".pdf"), QStringLiteral(".svg")};
        // The array follows the order of the filter values, so filter 2 takes entry 1, ".dxf". A
        // name with another suffix gets the right one added, not exchanged: "plan.pdf" saved as
        // DXF becomes "plan.pdf.dxf".
        const QString& extension = kSuffixes[filter - 1];
        if (!path.endsWith(extension, Qt::CaseInsensitive))
            path += extension;
        if (!QFileInfo::exists(path))
            return path;
        CString question =
            CString::Formatted(CString("%s already exists.\nDo you want to replace it?"),
                               FromQString(QFileInfo(path).fileName()));
        if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
            return path;
    }
}

bool CMainFrame::SaveDocument() {
    if (m_doc->GetPathName().IsEmpty())
        return SaveDocumentAs();
    const bool ok = SaveDrawingFile(*m_doc, m_doc->GetPathName());
    if (ok && settings)
        settings->AddRecentFile(ToQString(m_doc->GetPathName()));
    return ok;
}

bool CMainFrame::SaveDocumentAs() {
    int filter = 1;
    QString path = askSaveAsPath ? askSaveAsPath(ToQString(ProposedSaveAsName(*m_doc)), filter)
                                 : DefaultSaveAsPath(filter);
    if (path.isEmpty())
        return false;
    // Pages return here, so the title, the recent files and the list are left alone. Past this
    // point only format 1 changes the title and the recent files, while the document list is read
    // again either way, since the new file may lie in its folder.
    if (filter == kSaveAsPdf || filter == kSaveAsSvg)
        return SavePage(*m_doc, path, filter == kSaveAsPdf ? PageFormat::pdf : PageFormat::svg);
    bool ok = SaveDrawingAs(*m_doc, FromQString(path), filter);
    if (ok && filter == 1) {
        setWindowTitle(ToQString(m_doc->GetTitle()) + QStringLiteral(" - korvexCAD"));
        if (settings)
            settings->AddRecentFile(path);
    }
    if (m_docList)
        m_docList->Refresh();
    return ok;
}

// True means go on. Yes passes on the result of saving, so a failed save or a cancelled Save As
// dialog stops the caller just as Cancel does. No returns true and leaves the modified flag set.
bool CMainFrame::SaveModified() {
    if (!m_doc->IsModified())
        return true;
    CString name = m_doc->GetTitle();
    if (name.IsEmpty())
        name = CString("the drawing");
    int answer = AfxMessageBox(CString::Formatted(CString("Save changes to %s?"), name),
                               MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES)
        return SaveDocument();
    return true;
}

void CMainFrame::CloseDrawing() {
    if (IsDocumentListShown() || !SaveModified())
        return;
    m_doc->DeleteContents();
    // WM_CLOSE calls SaveModified without looking at the page shown, so a flag left set after a No
    // would bring the question up again for a drawing already dropped.
    m_doc->SetModifiedFlag(FALSE);
    ShowDocumentList(QString());
    if (openedWithFile)
        PostQuitMessage(0);
}

// An empty path just brings the window to the front. A path is queued with one message of its own
// and opened by the WM_KVX_HANDOVER handler.
void CMainFrame::HandOverDrawing(const QString& path) {
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    if (path.isEmpty())
        return;
    m_handedOver << path;
    PostMessage(WM_KVX_HANDOVER);
}

void CMainFrame::OnHelp() {
    if (!IsDocumentListShown() && m_view)
        ShowHelp(HelpTopicOfCommand(static_cast<unsigned>(m_view->activeCommandId)));
    else
        ShowHelp(CString("Main_Contents"));
}

void CMainFrame::RecalcLayout() {
    // Qt's layout keeps the view between the menu bar and the tool bar; the
    // prompt bar follows the tool bar it covers.
    if (promptBar && toolBar && promptBar->isVisible())
        promptBar->setGeometry(toolBar->geometry());
}

void CMainFrame::SendSelectedByMail() {
    QStringList paths = m_docList->SelectedPaths();
    if (paths.size() != 1)
        return;
    StartDesktopProgram(CDocumentFolder::MailProgram(),
                        CDocumentFolder::MailArguments(paths.front()),
                        QStringLiteral("The drawing could not be sent by e-mail"),
                        QStringLiteral("The drawing is ") + paths.front());
}

void CMainFrame::RenameOrMoveSelected() {
    CDocumentFolder folder(m_docList->Folder());
    // The selection is read once, before anything is renamed. An empty target, as from a cancelled
    // dialog, skips that drawing only. A failure is reported and the loop goes on; the list is
    // read again once at the end.
    for (const QString& path : m_docList->SelectedPaths()) {
        QString target;
        if (askRenameTarget) {
            target = askRenameTarget(path);
        } else {
            QInputDialog input(this);
            input.setObjectName(QStringLiteral("renameDialog"));
            input.setWindowTitle(QStringLiteral("Rename/Move"));
            input.setLabelText(QStringLiteral("New name, or a path to move the drawing to:"));
            input.setTextValue(QFileInfo(path).fileName());
            if (CQtDialog(&input, nullptr).DoModal() == IDOK)
                target = input.textValue();
        }
        if (target.isEmpty())
            continue;
        if (folder.RenameOrMove(path, target).isEmpty())
            AfxMessageBox(CString("The drawing could not be renamed or moved."),
                          MB_OK | MB_ICONEXCLAMATION);
    }
    m_docList->Refresh();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Set by the WM_CLOSE handler after saving is settled. Without it a later close would be
    // ignored and post WM_CLOSE once more.
    if (m_closing) {
        event->accept();
        return;
    }
    // The usual closing goes through our queue: WM_CLOSE asks to save first.
    event->ignore();
    PostMessage(WM_CLOSE);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    RecalcLayout();
}

void CMainFrame::MakeDesktopBars() {
    struct Bar {
        SteadyBar bar;
        const char* title;
        const char* name;
        Qt::ToolBarArea area;
    };
    // Draw and Modify stand down the left side, which has the room for them.
    const Bar bars[] = {{SteadyBar::file, "File", "fileBar", Qt::TopToolBarArea},
                        {SteadyBar::draw, "Draw", "drawBar", Qt::LeftToolBarArea},
                        {SteadyBar::modify, "Modify", "modifyBar", Qt::LeftToolBarArea},
                        {SteadyBar::view, "View", "viewBar", Qt::TopToolBarArea},
                        {SteadyBar::snap, "Snap", "snapBar", Qt::TopToolBarArea},
                        {SteadyBar::layers, "Layer", "layerBar", Qt::TopToolBarArea}};
    for (const Bar& b : bars) {
        auto* bar = new CSteadyToolBar(b.bar, QString::fromUtf8(b.title), *this, m_large, this);
        // The object name is the key under which Qt saves and restores the bar's place, and
        // SteadyBarOf finds a bar by it; a changed name loses the saved place.
        bar->setObjectName(QString::fromUtf8(b.name));
        // Modify beside Draw, not under it.
        if (b.bar == SteadyBar::modify)
            addToolBarBreak(b.area);
        addToolBar(b.area, bar);
        m_steadyBars.push_back(bar);
        m_drawingBars.emplace_back(bar, true);
    }
    // back() is the layers bar only because its row is the last in the table above.
    m_layerBox = new CLayerBoxWidget(*m_doc, *this, m_steadyBars.back());
    m_steadyBars.back()->addWidget(m_layerBox);
    m_layerPanel = new CLayerPanelDock(*m_doc, *this, m_large, this);
    // The panel and the box change the drawing outside any command, which
    // would have painted it.
    auto repaint = [this] {
        if (CViewHost* host = m_view ? m_view->GetHost() : nullptr)
            host->Invalidate(false);
    };
    m_layerPanel->repaintDrawing = repaint;
    m_layerBox->repaintDrawing = repaint;
    addDockWidget(Qt::RightDockWidgetArea, m_layerPanel);
    m_drawingBars.emplace_back(m_layerPanel, true);
    if (settings)
        restoreState(settings->WindowState());
    AddRecentMenu(mainMenuBar);
}

CSteadyToolBar* CMainFrame::SteadyBarOf(const QString& name) const {
    for (CSteadyToolBar* bar : m_steadyBars)
        if (bar->objectName() == name)
            return bar;
    return nullptr;
}

void CMainFrame::ShowDrawingBars(bool on) {
    // Needed for more than speed: a second hide in a row would find the bars hidden and note them
    // all as unwanted, and the next drawing would show none.
    if (on == m_drawingBarsShown)
        return;
    m_drawingBarsShown = on;
    for (auto& [widget, shown] : m_drawingBars) {
        if (on) {
            widget->setVisible(shown);
            continue;
        }
        // Hidden by the user, not merely not shown yet.
        shown = !(widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->isHidden());
        widget->hide();
    }
}

QByteArray CMainFrame::SaveBarsState() {
    // What shows with a drawing, even when the list shows at the end.
    if (!m_drawingBarsShown)
        for (auto& [widget, shown] : m_drawingBars)
            widget->setVisible(shown);
    return saveState();
}

void CMainFrame::AddRecentMenu(CCommandBar* bar) {
    if (!bar)
        return;
    QMenu* file = nullptr;
    for (QMenu* menu :
         bar->findChildren<QMenu*>(QStringLiteral("File"), Qt::FindDirectChildrenOnly))
        file = menu;
    if (!file)
        return;
    const QList<QAction*> items = file->actions();
    QAction* after = nullptr;
    // Finds the entry behind Open, before which the submenu goes: with New, Open, Save it is Save.
    // If Open is last or missing, after stays null and insertMenu appends. Entries that are
    // submenus are passed over.
    for (int i = 0; i < items.size(); ++i)
        if (!items[i]->menu() && items[i]->data().toUInt() == ID_FILE_OPEN)
            after = i + 1 < items.size() ? items[i + 1] : nullptr;
    auto* recent = new QMenu(QStringLiteral("Open Recent"), file);
    recent->setObjectName(QStringLiteral("recentMenu"));
    file->insertMenu(after, recent);
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecentMenu(recent); });
    FillRecentMenu(recent);
}

void CMainFrame::FillRecentMenu(QMenu* menu) {
    menu->clear();
    const QStringList paths = settings ? settings->RecentFiles() : QStringList();
    for (int i = 0; i < paths.size(); ++i) {
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        QString shown = QDir::toNativeSeparators(paths[i]);
        // An ampersand in a menu text marks an access key, so one in a path is doubled: "R&D.dxf"
        // is passed as "R&&D.dxf" and shows as written.
        shown.replace(u'&', QStringLiteral("&&"));
        QAction* action = menu->addAction(number + QStringLiteral("  ") + shown);
        const QString path = paths[i];
        connect(action, &QAction::triggered, this, [this, path] {
            m_recentChosen = path;
            PostMessage(WM_KVX_OPEN_RECENT);
        });
    }
    if (paths.isEmpty())
        menu->addAction(QStringLiteral("No recent drawings"))->setEnabled(false);
}

// Only a missing file is dropped from the recent files. One that exists but fails to open stays
// there.
void CMainFrame::OpenRecent(const QString& path) {
    if (!QFileInfo::exists(path)) {
        AfxMessageBox(CString::Formatted(LoadString(IDS_RECENT_MISSING),
                                         FromQString(QDir::toNativeSeparators(path))),
                      MB_OK | MB_ICONEXCLAMATION);
        if (settings)
            settings->RemoveRecentFile(path);
        return;
    }
    OpenDocumentFile(path);
}

// Unlike SaveDocumentAs, this sets no window title and adds no recent file, whichever format is
// written.
void CMainFrame::Export(unsigned id) {
    const bool dxf = id == ID_FILE_EXPORT_DXF, pdf = id == ID_FILE_EXPORT_PDF;
    const QString suffix = dxf   ? QStringLiteral(".dxf")
                           : pdf ? QStringLiteral(".pdf")
                                 : QStringLiteral(".svg");
    QString proposed = ToQString(ProposedSaveAsName(*m_doc));
    if (QFileInfo(proposed).isRelative() && m_docList && !m_docList->Folder().isEmpty())
        proposed = QDir(m_docList->Folder()).filePath(proposed);
    const QFileInfo named(proposed);
    // The proposed name exchanges the last suffix only: "plan.v2.korvexDWG" exported as PDF gives
    // "plan.v2.pdf".
    proposed = QDir(named.absolutePath()).filePath(named.completeBaseName() + suffix);
    QString path;
    if (askExportPath) {
        path = askExportPath(id, proposed);
    } else {
        const QString filter = dxf   ? QStringLiteral("DXF Drawing (*.dxf)")
                               : pdf ? QStringLiteral("PDF Page (*.pdf)")
                                     : QStringLiteral("SVG Page (*.svg)");
        QFileDialog dialog(this, QStringLiteral("Export"), named.absolutePath(), filter);
        dialog.setObjectName(QStringLiteral("exportDialog"));
        dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(QFileInfo(proposed).fileName());
        for (;;) {
            // Cancel leaves the whole method, so nothing is written; No to the question below
            // shows the dialog again.
            if (CQtDialog(&dialog, nullptr).DoModal() != IDOK || dialog.selectedFiles().isEmpty())
                return;
            path = dialog.selectedFiles().front();
            if (!path.endsWith(suffix, Qt::CaseInsensitive))
                path += suffix;
            if (!QFileInfo::exists(path))
                break;
            CString question =
                CString::Formatted(CString("%s already exists.\nDo you want to replace it?"),
                                   FromQString(QFileInfo(path).fileName()));
            if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
                break;
        }
    }
    if (path.isEmpty())
        return;
    // This is for a path from askExportPath; one from the dialog already has the suffix.
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    if (dxf)
        ExportDxfFile(*m_doc, FromQString(path));
    else
        SavePage(*m_doc, path, pdf ? PageFormat::pdf : PageFormat::svg);
}
