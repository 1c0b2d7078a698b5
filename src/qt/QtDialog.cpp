/*
 * Posts a finished Qt window's result to its dialog as WM_COMMAND, and shows the window again when
 * the dialog is still running after a command.
 */
#include "qt/QtDialog.h"

#include <QDialog>

CQtDialogWindow::CQtDialogWindow(CDialog& dialog, QDialog* window, AnswerOf answerOf)
    : m_dialog(dialog), m_window(window), m_answerOf(std::move(answerOf)) {
    if (!m_answerOf)
        m_answerOf = [](int r) { return r == QDialog::Accepted ? UINT(IDOK) : UINT(IDCANCEL); };
    m_finished = QObject::connect(m_window, &QDialog::finished, m_window, [this](int result) {
        if (m_dialog.IsRunning())
            m_dialog.PostMessage(WM_COMMAND, MAKEWPARAM(m_answerOf(result), 0), 0);
    });
}

CQtDialogWindow::~CQtDialogWindow() {
    // The window can outlive this object, and its finished signal would then call the lambda with
    // a dead this.
    QObject::disconnect(m_finished);
}

void CQtDialogWindow::Show(bool show) {
    if (show) {
        // A changed modality takes effect only at the next show, so it is set first.
        m_window->setWindowModality(Qt::ApplicationModal);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    } else {
        m_window->hide();
    }
}

void CQtDialogWindow::AfterCommand() {
    if (m_dialog.IsRunning() && !m_window->isVisible())
        Show(true);
}
