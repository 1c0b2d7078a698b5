#pragma once

#include "core/String.h"
#include "dialogs/LayerBox.h"
#include "msg/MsgWnd.h"

#include <QComboBox>

#include <functional>

#include <vector>

class CFrameWnd;
class CKorvexCADDoc;

// The layer box of the tool bar: the box's layers, the current one or the
// selection's shown (blank when they differ). A choice goes through our queue
// to the box; the list and the text catch up at idle.
class CLayerBoxWidget : public QComboBox, public CMsgWnd {
public:
    CLayerBoxWidget(CKorvexCADDoc& doc, CFrameWnd& frame, QWidget* parent = nullptr);
    ~CLayerBoxWidget() override;

    CLayerBox& Box() { return m_box; }
    // The items and the text from the drawing now.
    void Refresh();

    // Asked to paint the drawing again after the box changed it.
    std::function<void()> repaintDrawing;

private:
    CLayerBox m_box;
    std::vector<CString> m_items;
    CString m_chosen;
    int m_idleId = 0;
};
