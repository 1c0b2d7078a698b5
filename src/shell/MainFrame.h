#pragma once

#include "core/String.h"
#include "msg/FrameWnd.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class CAppSettings;
class CCommandBar;
class CCommandLineDock;
class CDocListWidget;
class CDrawingPane;
class CKorvexCADDoc;
class CKorvexCADView;
class CKorvexToolBar;
class CLayerBoxWidget;
class CLayerPanelDock;
class CPoint2D;
class CPromptBar;
class CPropertiesDock;
class CSteadyToolBar;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;

// The main window: the menu bar (the document list's while that shows), the
// document list or the drawing view, and the tool bar with the prompt bar
// over it.
class CMainFrame : public QMainWindow, public CFrameWnd {
public:
    CMainFrame(CKorvexCADDoc* doc, CKorvexCADView* view, bool large);
    ~CMainFrame() override;

    // Builds the window: menu bar 128 and the pages. False on failure.
    bool OnCreate();

    // Tool bar and prompt bar: made with the view, hidden with it.
    void CreateBars();
    void HideBars();
    void ShowPromptBar(bool on);
    void SetPromptText(const CString& text);
    // The status line below the bars: the snapped world point under the
    // pointer, and what is said beside it.
    void ShowPointerPosition(const CPoint2D& world, const CString& beside = CString());
    // A command's result on the status line, beside the pointer's position.
    void ShowStatusText(const CString& text);
    QString StatusText() const;
    QString PointerPositionText() const;
    void PutCommandOnToolBar(unsigned id);

    // The document list in place of the drawing; false when the folder
    // cannot be shown.
    bool ShowDocumentList(const QString& folder);
    void ShowDrawing();
    bool IsDocumentListShown() const;

    // The framework's document handling.
    bool OpenDocumentFile(const QString& path);
    // Open...: a drawing or a DXF file chosen in a file dialog.
    bool OpenWithDialog();
    bool NewDocument();
    bool SaveDocument();
    bool SaveDocumentAs();
    // Asks to save a modified drawing; false when the user cancels.
    bool SaveModified();
    // Command 1 with no point request: back to the document list, and with a
    // drawing from the command line the program ends.
    void CloseDrawing();
    // A later start handed a drawing over.
    void HandOverDrawing(const QString& path);

    void OnHelp();
    void RecalcLayout();

    bool openedWithFile = false;
    // The file dialog of Save As, replaceable in tests: the chosen path and
    // the filter (1 native, 2 DXF), or "" when cancelled.
    std::function<QString(const QString& proposed, int& filter)> askSaveAsPath;
    // The file dialog of Open..., replaceable in tests: the chosen path or "".
    std::function<QString()> askOpenPath;
    // Asks for the new name of a drawing in the document list; "" cancels.
    std::function<QString(const QString& path)> askRenameTarget;
    // The file dialog of the exports, replaceable in tests: the chosen path
    // for the command's format, or "" when cancelled.
    std::function<QString(unsigned exportId, const QString& proposed)> askExportPath;

    // Where the recent drawings are kept (and the bars' places); set before
    // OnCreate, null for none.
    CAppSettings* settings = nullptr;
    // Opens one of the recent drawings; a missing one is told and dropped.
    void OpenRecent(const QString& path);
    // The docks' and bars' places and what shows, as saveState has them with
    // a drawing shown.
    QByteArray SaveBarsState();

    CCommandBar* mainMenuBar = nullptr;
    CCommandBar* docListMenuBar = nullptr;
    CKorvexToolBar* toolBar = nullptr;
    CPromptBar* promptBar = nullptr;
    QWidget* currentBar = nullptr;

    CDrawingPane* Pane() const { return m_pane; }
    CCommandLineDock* CommandLineDock() const { return m_commandLine; }
    CPropertiesDock* PropertiesDock() const { return m_properties; }
    CLayerPanelDock* LayerPanel() const { return m_layerPanel; }
    CLayerBoxWidget* LayerBox() const { return m_layerBox; }
    // The File, Draw, Modify, View and Layers bars.
    const std::vector<CSteadyToolBar*>& SteadyBars() const { return m_steadyBars; }
    CSteadyToolBar* SteadyBarOf(const QString& name) const;
    CDocListWidget* DocumentList() const { return m_docList; }
    QToolButton* CloseButton() const { return m_closeButton; }
    CKorvexCADDoc* Document() const { return m_doc; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MapCommands();
    void ShowMenuBar(bool docList);
    void OnButtonState(WPARAM wParam, LPARAM lParam);
    void SendSelectedByMail();
    void RenameOrMoveSelected();
    QString DefaultSaveAsPath(int& filter);
    QString DefaultOpenPath();
    void MakeDesktopBars();
    // What shows only with a drawing: hidden with the document list, back as
    // they were with a drawing.
    void ShowDrawingBars(bool on);
    void AddRecentMenu(CCommandBar* bar);
    void FillRecentMenu(QMenu* menu);
    void Export(unsigned id);

    CKorvexCADDoc* m_doc;
    CKorvexCADView* m_view;
    bool m_large;
    QWidget* m_menuHolder = nullptr;
    QToolButton* m_closeButton = nullptr;
    QLabel* m_pointerPosition = nullptr;
    QLabel* m_statusText = nullptr;
    QStackedWidget* m_pages = nullptr;
    CDocListWidget* m_docList = nullptr;
    CDrawingPane* m_pane = nullptr;
    CCommandLineDock* m_commandLine = nullptr;
    CPropertiesDock* m_properties = nullptr;
    CLayerPanelDock* m_layerPanel = nullptr;
    CLayerBoxWidget* m_layerBox = nullptr;
    std::vector<CSteadyToolBar*> m_steadyBars;
    // The drawing's bars and whether each showed when the list came.
    std::vector<std::pair<QWidget*, bool>> m_drawingBars;
    bool m_drawingBarsShown = true;
    QStringList m_handedOver;
    QString m_recentChosen;
    bool m_closing = false;
};
