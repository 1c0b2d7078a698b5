/*
 * Shows the drawing's layers in a combo box and passes the user's choice to m_box. The choice is
 * stored and posted, so it is carried out from the message queue, and Refresh then brings list and
 * text back in line with the drawing.
 */
#include "shell/LayerBoxWidget.h"

#include "msg/FrameWnd.h"
#include "msg/MessagePump.h"
#include "shell/QtStrings.h"

#include <QAbstractItemView>

namespace {

constexpr UINT kMsgChoose = WM_USER + 0x130;

} // namespace

CLayerBoxWidget::CLayerBoxWidget(CKorvexCADDoc& doc, CFrameWnd& frame, QWidget* parent)
    : QComboBox(parent), m_box(doc) {
    setObjectName(QStringLiteral("layerBox"));
    setToolTip(QStringLiteral("The current layer, or the layer of the selection: choose one to "
                              "make it current or to move the selection onto it"));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMinimumContentsLength(12);
    m_box.busy = [&frame] { return frame.runningCommandId != 0; };
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= static_cast<int>(m_items.size()))
            return;
        // The name is kept, not the index, since Refresh may rebuild the list before the message
        // is handled.
        m_chosen = m_items[static_cast<size_t>(index)];
        PostMessage(kMsgChoose);
    });
    MapMessage(kMsgChoose, [this](WPARAM, LPARAM) -> LRESULT {
        if (m_box.Choose(m_chosen) && repaintDrawing)
            repaintDrawing();
        // Also needed when Choose refuses: the combo box already shows the user's pick and has to
        // go back to the actual layer.
        Refresh();
        return 0;
    });
    m_idleId = ThreadMessagePump().AddIdleHandler([this, &frame](long count) {
        if (count != 0)
            return false;
        setEnabled(frame.runningCommandId == 0);
        // While the list is dropped down it is left alone, as a rebuild would clear the entries
        // under the user's pointer.
        if (!view()->isVisible())
            Refresh();
        return false;
    });
}

CLayerBoxWidget::~CLayerBoxWidget() {
    ThreadMessagePump().RemoveIdleHandler(m_idleId);
}

void CLayerBoxWidget::Refresh() {
    std::vector<CString> items = m_box.Items();
    if (items != m_items) {
        m_items = std::move(items);
        clear();
        for (const CString& name : m_items)
            addItem(ToQString(name));
    }
    const CString shown = m_box.Shown();
    int index = -1;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i] == shown)
            index = static_cast<int>(i);
    // A name not in the list gives -1, a blank box. The check also undoes Qt's selecting the first
    // entry added to an empty combo box.
    if (currentIndex() != index)
        setCurrentIndex(index);
}
