#pragma once

#include "msg/Dialog.h"

#include <QMetaObject>

#include <functional>
#include <utility>

class QDialog;

// The Qt window of one of our dialogs. DoModal shows it application-modal
// without Qt's own loop; when the window finishes (a button, Escape, closing
// it) the answer comes back through our queue as the command of the button
// that ended it, so a user's answer and a script's take one path.
class CQtDialogWindow {
public:
    // Which command a finished window posts, from Qt's result code.
    using AnswerOf = std::function<UINT(int qtResult)>;

    // The window stays the caller's. By default accepting it answers OK and
    // rejecting it Cancel.
    CQtDialogWindow(CDialog& dialog, QDialog* window, AnswerOf answerOf = nullptr);
    ~CQtDialogWindow();
    CQtDialogWindow(const CQtDialogWindow&) = delete;
    CQtDialogWindow& operator=(const CQtDialogWindow&) = delete;

    QDialog* Window() const { return m_window; }
    void Show(bool show);
    // After each command to the dialog: an answer it refused (an OK whose
    // data does not read back) brings back the window Qt has closed.
    void AfterCommand();

private:
    CDialog& m_dialog;
    QDialog* m_window;
    AnswerOf m_answerOf;
    QMetaObject::Connection m_finished;
};

// A dialog of ours (CDialog or one derived from it) shown in a Qt window.
template <class Dialog> class CQtDialogOf : public Dialog {
public:
    template <class... Args>
    explicit CQtDialogOf(QDialog* window, CQtDialogWindow::AnswerOf answerOf, Args&&... args)
        : Dialog(std::forward<Args>(args)...), m_window(*this, window, std::move(answerOf)) {}

    QDialog* Window() const { return m_window.Window(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        LRESULT result = Dialog::WindowProc(message, wParam, lParam);
        if (message == WM_COMMAND)
            m_window.AfterCommand();
        return result;
    }

protected:
    void ShowDialogWindow(bool show) override { m_window.Show(show); }

private:
    CQtDialogWindow m_window;
};

using CQtDialog = CQtDialogOf<CDialog>;
