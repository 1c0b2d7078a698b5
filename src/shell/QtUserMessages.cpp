/*
 * Shows the program's message boxes as QMessageBox windows. MakeBox reports the text to told and
 * then builds a box whose buttons, icon and Escape answer follow from the type flags. Answers are
 * translated to Qt's buttons when the box is built and back again when it closes.
 */
#include "shell/QtUserMessages.h"

#include "qt/QtDialog.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::StandardButton ButtonOf(int answer) {
    switch (answer) {
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

// The inverse of ButtonOf for the four answers named; any other button counts as IDOK.
int AnswerOf(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDOK;
    }
}

// The box in a QMessageBox, whose buttons and Escape post their answer.
class CQtMessageBox : public CQtDialogOf<CMessageBoxDialog> {
public:
    // The base is initialised before m_box, so box.get() is read before the pointer is moved. The
    // lambda uses m_box only when it is called later.
    CQtMessageBox(std::unique_ptr<QMessageBox> box, const CString& text, const CString& caption,
                  unsigned type)
        : CQtDialogOf(
              box.get(),
              [this](int) {
                  // No button is recorded if the box was closed without one, and the answer is
                  // then the one for Escape.
                  QAbstractButton* clicked = m_box->clickedButton();
                  return UINT(clicked ? AnswerOf(m_box->standardButton(clicked)) : EscapeAnswer());
              },
              text, caption, type),
          m_box(std::move(box)) {
        m_box->setObjectName(QStringLiteral("messageBox"));
        m_box->setText(QString::fromStdU16String(text.str()));
        m_box->setWindowTitle(caption.IsEmpty() ? QStringLiteral("korvexCAD")
                                                : QString::fromStdU16String(caption.str()));
        // Keeps just the icon bits of type: 0x24 leaves 0x20, for example. Without a known icon
        // none is set.
        switch (type & 0xF0u) {
        case MB_ICONSTOP:
            m_box->setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            m_box->setIcon(QMessageBox::Question);
            break;
        case MB_ICONEXCLAMATION:
            m_box->setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            m_box->setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        QMessageBox::StandardButtons buttons;
        for (int answer : Buttons())
            buttons |= ButtonOf(answer);
        m_box->setStandardButtons(buttons);
        // Comes after setStandardButtons, because the escape button has to be one the box already
        // has.
        m_box->setEscapeButton(ButtonOf(EscapeAnswer()));
    }

private:
    std::unique_ptr<QMessageBox> m_box;
};

} // namespace

std::unique_ptr<CMessageBoxDialog> CQtUserMessages::MakeBox(const CString& text,
                                                            const CString& caption, unsigned type) {
    // Called before the box exists, so the text is reported even while the user has yet to answer.
    if (told)
        told(text);
    return std::make_unique<CQtMessageBox>(std::make_unique<QMessageBox>(m_parent), text, caption,
                                           type);
}
