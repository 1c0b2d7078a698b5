#pragma once

#include "core/String.h"

#include <QWidget>

class CFrameWnd;
class CMsgWnd;
class QToolBar;

// Covers the tool bar while a point is asked for: the prompt or the pen's
// coordinates, and three buttons (default, dialog, cancel) at its right end.
class CPromptBar : public QWidget {
public:
    CPromptBar(CMsgWnd* frame, bool large, QWidget* parent = nullptr);

    void SetPromptText(const CString& text);
    QString Text() const { return m_text; }
    QToolBar* Buttons() const { return m_buttons; }
    // Enables each button as its command's handlers say.
    void UpdateButtons(CFrameWnd& frame);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceButtons();

    CMsgWnd* m_frame;
    bool m_large;
    QString m_text;
    QToolBar* m_buttons;
};
