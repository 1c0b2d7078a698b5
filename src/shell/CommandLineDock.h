#pragma once

#include "display/CommandLine.h"

#include <QDockWidget>

#include <cstddef>

class CMsgWnd;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The command line docked under the view: the log of what was typed and
// told, the prompt, and the input line. It only shows the view's command
// line; keys typed into the input line go to the view's queue as the view's
// own keys do.
class CCommandLineDock : public QDockWidget, public CCommandLineObserver {
public:
    CCommandLineDock(CCommandLine& line, CMsgWnd* keysTo, QWidget* parent = nullptr);
    ~CCommandLineDock() override;

    void OnCommandLineChanged() override;

    QPlainTextEdit* LogView() const { return m_log; }
    QLabel* PromptLabel() const { return m_prompt; }
    QLineEdit* InputLine() const { return m_input; }

private:
    class CInputLine;

    CCommandLine& m_line;
    QPlainTextEdit* m_log;
    QLabel* m_prompt;
    QLineEdit* m_input;
    // Of the lines ever logged, those the log view has.
    std::size_t m_shown = 0;
};
