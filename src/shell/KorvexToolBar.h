#pragma once

#include "core/String.h"

#include <QPixmap>
#include <QToolBar>

#include <vector>

class CFrameWnd;
class CMsgWnd;

// The tool bar at the bottom of the frame: ten recently used commands and
// the palette button, which always stays last.
class CKorvexToolBar : public QToolBar {
public:
    struct Button {
        unsigned id;
        int image; // index in the current image strip, -1 for none
        bool check;
        bool checked;
    };

    // Buttons post their commands to target.
    CKorvexToolBar(CMsgWnd* target, bool large, QWidget* parent = nullptr);

    const std::vector<Button>& Buttons() const { return m_buttons; }
    std::vector<unsigned> ButtonIds() const;
    QAction* ActionOf(unsigned id) const;
    int ButtonSize() const { return m_large ? 44 : 21; }

    // Most recently used: the command goes to the last-but-one place, the
    // button it replaces (its own old place, or the first) drops out.
    void PutCommandOnToolBar(unsigned id);
    // False when the command has no button.
    bool CheckButton(unsigned id, bool checked);
    // Enables the buttons from the command handlers.
    void UpdateButtons(CFrameWnd& frame);

    bool imagesReplaced = false;
    std::vector<CString> tooltipTexts;
    unsigned allImagesBitmap;

private:
    void LoadTooltips();
    void Rebuild();

    CMsgWnd* m_target;
    bool m_large;
    QPixmap m_strip;
    std::vector<Button> m_buttons;
};
