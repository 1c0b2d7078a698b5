/*
 * Mirrors a command line kept elsewhere in a log view, a prompt label and an input field. Data
 * runs in a loop: keys pressed in the input are posted to a message window as WM_KEYDOWN or
 * WM_CHAR, and OnCommandLineChanged later copies the resulting text back into the widgets. The
 * constructor registers the dock as observer and the destructor clears it again, so the
 * CCommandLine must outlive the dock.
 */
#include "shell/CommandLineDock.h"

#include "msg/MsgWnd.h"
#include "qt/ViewWidget.h"
#include "shell/QtStrings.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

// Shows the command line's input; what is typed into it goes to the view's
// queue, so it edits nothing itself.
class CCommandLineDock::CInputLine : public QLineEdit {
public:
    CInputLine(CMsgWnd* keysTo, QWidget* parent) : QLineEdit(parent), m_keysTo(keysTo) {
        setContextMenuPolicy(Qt::NoContextMenu);
        setAcceptDrops(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // QLineEdit's own handler is not called, so a key leaves the field's text alone until the
        // command line reports a change. Keys that are not translated are ignored, which lets Qt
        // offer them to the parent widget.
        const bool forwarded = TranslateViewKey(
            *event, [this](UINT key) { m_keysTo->PostMessage(WM_KEYDOWN, key, 1); },
            [this](char16_t ch) { m_keysTo->PostMessage(WM_CHAR, ch, 1); });
        if (forwarded)
            event->accept();
        else
            event->ignore();
    }
    // Tab completes a command's name.
    bool focusNextPrevChild(bool) override { return false; }

private:
    CMsgWnd* m_keysTo;
};

CCommandLineDock::CCommandLineDock(CCommandLine& line, CMsgWnd* keysTo, QWidget* parent)
    : QDockWidget(QStringLiteral("Command Line"), parent), m_line(line) {
    setObjectName(QStringLiteral("commandLine"));
    // There is no menu item to bring it back.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    m_log = new QPlainTextEdit(body);
    m_log->setObjectName(QStringLiteral("commandLog"));
    m_log->setReadOnly(true);
    // Clicking or tabbing cannot move the keyboard focus from the input into the log.
    m_log->setFocusPolicy(Qt::NoFocus);
    m_log->setMaximumBlockCount(static_cast<int>(CCommandLine::kLogLines));
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);
    const int lineHeight = m_log->fontMetrics().lineSpacing();
    m_log->setMinimumHeight(2 * lineHeight + 8);
    m_log->setMaximumHeight(4 * lineHeight + 8);
    column->addWidget(m_log);
    auto* row = new QHBoxLayout;
    m_prompt = new QLabel(body);
    m_prompt->setObjectName(QStringLiteral("commandPrompt"));
    row->addWidget(m_prompt);
    m_input = new CInputLine(keysTo, body);
    m_input->setObjectName(QStringLiteral("commandInput"));
    row->addWidget(m_input, 1);
    column->addLayout(row);
    setWidget(body);
    // Registered only once all the widgets exist, since the callback uses them. The direct call
    // after it fills the dock with whatever the command line already holds.
    m_line.SetObserver(this);
    OnCommandLineChanged();
}

CCommandLineDock::~CCommandLineDock() {
    m_line.SetObserver(nullptr);
}

void CCommandLineDock::OnCommandLineChanged() {
    const QString prompt = ToQString(m_line.Prompt());
    if (m_prompt->text() != prompt)
        m_prompt->setText(prompt);
    // setText moves the cursor to the end and drops the selection, so it runs only when the text
    // differs.
    const QString input = QString::fromStdU16String(m_line.Input());
    if (m_input->text() != input)
        m_input->setText(input);
    // LoggedCount counts on while Log holds only the lines still kept. With 10 shown, 13 logged
    // and 200 kept, fresh is 3 and the loop starts at index 197; min keeps the start from going
    // below the first kept line.
    const std::size_t fresh =
        std::min(m_line.LoggedCount() - m_shown, static_cast<std::size_t>(m_line.Log().size()));
    for (std::size_t i = m_line.Log().size() - fresh; i < m_line.Log().size(); ++i)
        m_log->appendPlainText(ToQString(m_line.Log()[i]));
    m_shown = m_line.LoggedCount();
    // Scrolls only for new lines, so a mere change of input leaves a log that was scrolled back
    // where it is.
    if (fresh > 0)
        m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
}
