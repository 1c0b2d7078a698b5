/*
 * Paints the prompt text itself and leaves the buttons to a child tool bar at the right end.
 * Nothing is carried out here: buttons and taps post messages to the frame, which handles them
 * after the mouse event has returned. The text area and the button strip share the width 133 or
 * 64, so the two places that name it must change together.
 */
#include "shell/PromptBar.h"

#include "msg/CmdUI.h"
#include "msg/FrameWnd.h"
#include "msg/MsgWnd.h"
#include "resources/ShellTables.h"
#include "resources/StringTable.h"
#include "shell/CommandIcons.h"
#include "shell/ShellMessages.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>

CPromptBar::CPromptBar(CMsgWnd* frame, bool large, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_large(large), m_buttons(new QToolBar(this)) {
    setObjectName(QStringLiteral("promptBar"));
    resize(10, 10);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(large ? 28 : 13);
    f.setWeight(QFont::Normal);
    setFont(f);
    setAutoFillBackground(true);
    const int image = large ? 30 : 14;
    m_buttons->setIconSize(QSize(image, image));
    for (unsigned id : PromptBarButtons()) {
        QAction* action = m_buttons->addAction(QIcon(CommandIcon(id, image)),
                                               QString::fromStdU16String(LoadString(id).str()));
        // UpdateButtons reads the command back from here.
        action->setData(id);
        connect(action, &QAction::triggered, this,
                [this, id] { m_frame->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); });
    }
    m_buttons->hide();
}

// The buttons stay hidden from construction until the first prompt is set.
void CPromptBar::SetPromptText(const CString& text) {
    m_text = QString::fromStdU16String(text.str());
    setWindowTitle(m_text);
    PlaceButtons();
    m_buttons->show();
    update();
}

void CPromptBar::UpdateButtons(CFrameWnd& frame) {
    for (QAction* action : m_buttons->actions()) {
        CCmdUI ui(action->data().toUInt());
        frame.UpdateCmdUI(ui);
        action->setEnabled(ui.IsEnabled());
    }
}

// A large bar 480 wide puts the strip at 347, and the text ends 4 pixels before it, at 343. On a
// bar narrower than the strip, x stays 0 and the right end is cut off.
void CPromptBar::PlaceButtons() {
    const int width = m_large ? 133 : 64;
    m_buttons->setGeometry(std::max(0, this->width() - width), 0, width, height());
}

void CPromptBar::resizeEvent(QResizeEvent*) {
    PlaceButtons();
}

void CPromptBar::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), palette().window());
    g.setPen(palette().windowText().color());
    QRect textRect = rect().adjusted(4, 0, -(m_large ? 133 : 64) - 4, 0);
    g.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

void CPromptBar::mousePressEvent(QMouseEvent*) {
    // A tap on the bar itself opens or closes the palette.
    m_frame->PostMessage(g_uShowCmdPalette, kPaletteFromPromptBar, 0);
}
