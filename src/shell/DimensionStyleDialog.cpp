/*
 * Runs the dimension style dialog as Qt widgets around a CDimensionStyleDlg, which holds the
 * values as text fields and list indexes. The widgets start from that object and copy each edit or
 * choice back into it at once, so it is up to date when OK is pressed. DoModal then runs the box,
 * and the caller's style is assigned only after it answers IDOK.
 */
#include "shell/DimensionStyleDialog.h"

#include "dialogs/DimensionStyleDlg.h"
#include "qt/QtDialog.h"
#include "resources/StringTable.h"
#include "shell/QtStrings.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

bool RunDimensionStyleDialog(QWidget* parent, const CTextStyleTable* styles,
                             CDimensionStyle& style) {
    QDialog box(parent);
    box.setObjectName(ControlName("dimensionStyle", IDD_DIMENSION_STYLE));
    box.setWindowTitle(ToQString(LoadString(IDS_DIMSTYLE_TITLE)));
    // Made before the widgets, which take their starting texts and indexes from it.
    CQtDialogOf<CDimensionStyleDlg> dlg(&box, nullptr, style, styles);

    auto* layout = new QVBoxLayout(&box);
    auto* form = new QFormLayout();
    layout->addLayout(form);
    // Label i, dlg.fields[i] and control id IDC_DS_TEXT_HEIGHT + i belong together, so their
    // orders must match: i = 2 is the offset.
    static constexpr unsigned kLabels[7] = {IDS_DIMSTYLE_TEXT_HEIGHT, IDS_DIMSTYLE_ARROW_SIZE,
                                            IDS_DIMSTYLE_OFFSET,      IDS_DIMSTYLE_OVERSHOOT,
                                            IDS_DIMSTYLE_SCALE,       IDS_DIMSTYLE_DECIMALS,
                                            IDS_DIMSTYLE_SUFFIX};
    QLineEdit* edits[7];
    for (int i = 0; i < 7; ++i) {
        edits[i] = new QLineEdit(ToQString(dlg.fields[static_cast<size_t>(i)]), &box);
        edits[i]->setObjectName(ControlName("edit", IDC_DS_TEXT_HEIGHT + i));
        // i is captured by value because the loop variable is gone when the user types.
        QObject::connect(edits[i], &QLineEdit::textEdited, [&dlg, i](const QString& t) {
            dlg.fields[static_cast<size_t>(i)] = FromQString(t);
        });
        form->addRow(ToQString(LoadString(kLabels[i])), edits[i]);
    }
    auto* textStyle = new QComboBox(&box);
    textStyle->setObjectName(ControlName("combo", IDC_DS_TEXT_STYLE));
    for (const CString& name : dlg.textStyles)
        textStyle->addItem(
            ToQString(name.IsEmpty() ? LoadString(IDS_DIMSTYLE_CURRENT_STYLE) : name));
    // Set before the signal is connected, so showing the starting choice writes nothing back.
    textStyle->setCurrentIndex(dlg.textStyle);
    QObject::connect(textStyle, &QComboBox::currentIndexChanged,
                     [&dlg](int index) { dlg.textStyle = index; });
    form->addRow(ToQString(LoadString(IDS_DIMSTYLE_TEXT_STYLE)), textStyle);
    auto* arrows = new QComboBox(&box);
    arrows->setObjectName(ControlName("combo", IDC_DS_ARROW_KIND));
    arrows->addItem(ToQString(LoadString(IDS_DIMSTYLE_ARROW_FILLED)));
    arrows->addItem(ToQString(LoadString(IDS_DIMSTYLE_ARROW_TICK)));
    // The row number is the stored value: 0 for filled, 1 for tick. Reordering the items would
    // change what arrowKind means.
    arrows->setCurrentIndex(dlg.arrowKind);
    QObject::connect(arrows, &QComboBox::currentIndexChanged,
                     [&dlg](int index) { dlg.arrowKind = index; });
    form->addRow(ToQString(LoadString(IDS_DIMSTYLE_ARROW_KIND)), arrows);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    // Ids outside the edits' range are ignored. The first id is subtracted to get the index, so
    // IDC_DS_TEXT_HEIGHT + 3 selects the overshoot.
    dlg.focusControl = [&](UINT id) {
        if (id >= IDC_DS_TEXT_HEIGHT && id <= IDC_DS_SUFFIX) {
            edits[id - IDC_DS_TEXT_HEIGHT]->setFocus();
            edits[id - IDC_DS_TEXT_HEIGHT]->selectAll();
        }
    };
    if (dlg.DoModal() != IDOK)
        return false;
    style = dlg.style;
    return true;
}
