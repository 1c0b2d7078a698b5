/*
 * Builds the hatch dialog's widgets around a CHatchOptionsDlg, which holds the values and runs the
 * modal loop. The widgets start from that object's items and texts, user edits are written
 * straight back into it, and its focusControl hook lets it move the focus to a field. The hooks
 * have to be in place before DoModal, whose result decides what the caller gets.
 */
#include "shell/HatchOptionsWindow.h"

#include "commands/HatchOptions.h"
#include "dialogs/HatchOptionsDlg.h"
#include "qt/QtDialog.h"
#include "shell/QtStrings.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

bool RunHatchOptionsWindow(QWidget* parent, CHatchOptions& options) {
    QDialog box(parent);
    box.setObjectName(ControlName("hatchOptions", IDD_HATCH_OPTIONS));
    box.setWindowTitle(QStringLiteral("Hatch"));
    // Declared after the box, so it is destroyed first, while the window it was given still
    // exists.
    CQtDialogOf<CHatchOptionsDlg> dlg(&box, nullptr, options);

    auto* layout = new QGridLayout(&box);
    auto* pattern = new QComboBox(&box);
    pattern->setObjectName(ControlName("combo", IDC_HO_PATTERN));
    for (const CString& item : dlg.items)
        pattern->addItem(ToQString(item));
    pattern->setCurrentIndex(dlg.selected);
    auto* scale = new QLineEdit(ToQString(dlg.scaleText), &box);
    scale->setObjectName(ControlName("edit", IDC_HO_SCALE));
    auto* angle = new QLineEdit(ToQString(dlg.angleText), &box);
    angle->setObjectName(ControlName("edit", IDC_HO_ANGLE));
    const struct {
        const char* text;
        QWidget* field;
    } rows[] = {{"&Pattern:", pattern}, {"&Scale:", scale}, {"&Angle:", angle}};
    int row = 0;
    // The buddy makes the mnemonic work: Alt+P on "&Pattern:" moves the focus to the combo box.
    // After the three rows, row is 3, where the buttons go.
    for (const auto& r : rows) {
        auto* label = new QLabel(QString::fromUtf8(r.text), &box);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(r.field);
        layout->addWidget(label, row, 0);
        layout->addWidget(r.field, row, 1);
        ++row;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    layout->addWidget(buttons, row, 0, 1, 2);

    // activated and textEdited report user input only, so filling the widgets above writes nothing
    // back. The lambdas use locals by reference, which live until DoModal has returned.
    QObject::connect(pattern, &QComboBox::activated, [&](int i) { dlg.selected = i; });
    QObject::connect(scale, &QLineEdit::textEdited,
                     [&](const QString& text) { dlg.scaleText = FromQString(text); });
    QObject::connect(angle, &QLineEdit::textEdited,
                     [&](const QString& text) { dlg.angleText = FromQString(text); });
    dlg.focusControl = [&](UINT control) { (control == IDC_HO_SCALE ? scale : angle)->setFocus(); };
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    return dlg.DoModal() == IDOK;
}
