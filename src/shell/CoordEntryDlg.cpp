/*
 * Builds the coordinate panel's widgets once and lets them mirror the state in m_entry. Clicks on
 * the check boxes go into m_entry and Show copies the outcome back, while typed text is read only
 * when OK is pressed. The ways of closing set here end in Close, which records a nonzero m_result
 * and hides the window; that value is what stops the loop in DoModal. RunCoordEntryDlg wraps
 * construction, loop and reading of the point into one call.
 */
#include "shell/CoordEntryDlg.h"

#include "platform/core/UserMessages.h"
#include "platform/msg/MessagePump.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QString ToQ(const CString& s) {
    return QString::fromStdU16String(s.str());
}
} // namespace

CCoordEntryDlg::CCoordEntryDlg(const CPoint2D& base, const CPoint2D& def, unsigned help, int flags,
                               QWidget* parent)
    : QDialog(parent), m_entry(base, def, help, flags) {
    setObjectName(QStringLiteral("coordEntryDlg"));
    setWindowTitle(QStringLiteral("Enter Coordinates"));
    auto* grid = new QGridLayout(this);
    m_prompt = new QLabel(this);
    m_prompt->setWordWrap(true);
    grid->addWidget(m_prompt, 0, 0, 1, 4);
    m_relative = new QCheckBox(QStringLiteral("Relative"), this);
    m_relative->setObjectName(QStringLiteral("relative"));
    m_polar = new QCheckBox(QStringLiteral("Polar"), this);
    m_polar->setObjectName(QStringLiteral("polar"));
    m_noInput = new QPushButton(QStringLiteral("No input"), this);
    m_noInput->setObjectName(QStringLiteral("noInput"));
    // Push buttons in a QDialog are auto-default, so with the focus here Enter would press this
    // one instead of OK.
    m_noInput->setAutoDefault(false);
    grid->addWidget(m_relative, 1, 0, 1, 2);
    grid->addWidget(m_polar, 1, 2);
    grid->addWidget(m_noInput, 1, 3);
    m_xLabel = new QLabel(this);
    m_xEdit = new QLineEdit(this);
    m_xEdit->setObjectName(QStringLiteral("xEdit"));
    m_yLabel = new QLabel(this);
    m_yEdit = new QLineEdit(this);
    m_yEdit->setObjectName(QStringLiteral("yEdit"));
    grid->addWidget(m_xLabel, 2, 0);
    grid->addWidget(m_xEdit, 2, 1);
    grid->addWidget(m_yLabel, 2, 2);
    grid->addWidget(m_yEdit, 2, 3);
    // Where a command's own fields go.
    m_placeholder = new QWidget(this);
    m_placeholder->hide();
    grid->addWidget(m_placeholder, 3, 0, 1, 4);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    grid->addWidget(buttons, 4, 0, 1, 4);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCoordEntryDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCoordEntryDlg::reject);
    // clicked, unlike toggled, is not emitted by setChecked, so the setChecked calls in Show
    // cannot lead back into these handlers.
    connect(m_polar, &QCheckBox::clicked, this, [this](bool on) {
        m_entry.ClickPolar(on);
        Show();
    });
    connect(m_relative, &QCheckBox::clicked, this, [this](bool on) {
        m_entry.ClickRelative(on);
        Show();
    });
    // The entry may decline to go without input; any other answer leaves the panel open.
    connect(m_noInput, &QPushButton::clicked, this, [this] {
        if (m_entry.NoInput() == CCoordEntry::kNoInput)
            Close(CCoordEntry::kNoInput);
    });

    // Init comes before the embedded panel and the start texts are read from the entry.
    m_entry.Init();
    if (m_entry.embedded) {
        m_placeholder->show();
        const QRect r = m_placeholder->geometry();
        m_entry.embedded->Attach(m_placeholder, RECT{r.left(), r.top(), r.right(), r.bottom()});
    }
    m_xEdit->setText(QString::fromStdU16String(m_entry.xText));
    m_yEdit->setText(QString::fromStdU16String(m_entry.yText));
    Show();
}

// Leaves the text of both edits alone, so what the user has typed survives a click on Polar or
// Relative.
void CCoordEntryDlg::Show() {
    m_prompt->setText(ToQ(m_entry.prompt));
    m_polar->setText(ToQ(m_entry.polarText));
    m_polar->setChecked(m_entry.polar);
    m_relative->setChecked(m_entry.relative);
    m_relative->setVisible(m_entry.relativeShown);
    m_polar->setEnabled(m_entry.checksEnabled);
    m_relative->setEnabled(m_entry.checksEnabled);
    m_xLabel->setText(ToQ(m_entry.xLabel));
    m_yLabel->setText(ToQ(m_entry.yLabel));
    m_yLabel->setVisible(m_entry.yShown);
    m_yEdit->setVisible(m_entry.yShown);
}

// Replaces QDialog::accept without calling it, so that input the entry refuses keeps the panel
// open.
void CCoordEntryDlg::accept() {
    m_entry.xText = m_xEdit->text().toStdU16String();
    m_entry.yText = m_yEdit->text().toStdU16String();
    CPoint2D point;
    if (!m_entry.Ok(point)) {
        // badField 0 is the x edit and a higher value the y edit. A negative one means no field is
        // to blame, and then the panel stays open with no message.
        if (m_entry.badField >= 0) {
            AfxMessageBox(CString("Please enter a number."), MB_OK | MB_ICONEXCLAMATION);
            QLineEdit* bad = m_entry.badField == 0 ? m_xEdit : m_yEdit;
            bad->setFocus();
            bad->selectAll();
        }
        return;
    }
    m_value = point;
    Close(CCoordEntry::kTyped);
}

// Escape and the window's close button arrive here too, through QDialog.
void CCoordEntryDlg::reject() {
    Close(CCoordEntry::kCancelled);
}

// QDialog::done is not called, so the finished signal and QDialog::result tell nothing about this
// panel; m_result is the only outcome.
void CCoordEntryDlg::Close(int result) {
    m_result = result;
    hide();
}

// Zero stands for "still open", so no result passed to Close may be zero. Resetting it here lets
// the same panel run again.
int CCoordEntryDlg::DoModal() {
    m_result = 0;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    m_xEdit->setFocus();
    m_xEdit->selectAll();
    CMessagePump& pump = ThreadMessagePump();
    while (m_result == 0 && pump.PumpMessage()) {
    }
    // The end of the message loop cancels.
    if (m_result == 0)
        m_result = CCoordEntry::kCancelled;
    hide();
    return m_result;
}

// out is written only for kTyped; with any other result the caller's point keeps its value.
int RunCoordEntryDlg(QWidget* parent, const CPoint2D& base, const CPoint2D& def, CPoint2D& out,
                     unsigned help, int flags) {
    CCoordEntryDlg dlg(base, def, help, flags, parent);
    const int result = dlg.DoModal();
    if (result == CCoordEntry::kTyped)
        out = dlg.Value();
    return result;
}
