/*
 * Each of the two functions runs one modal dialog by pairing a Qt window with a dialog object that
 * holds the values. The widgets' signals write the user's edits into that object's fields, and
 * DoModal runs the pair. Nothing reaches the drawing or the returned choice unless DoModal gives
 * IDOK. The connected lambdas refer to locals of the running function, so they are good only while
 * it runs.
 */
#include "shell/PropertyDialogs.h"

#include "dialogs/DrawingSettingsDlg.h"
#include "dialogs/LinePropertiesDlg.h"
#include "drawing/document/KorvexCADDoc.h"
#include "qt/QtDialog.h"
#include "shell/ColourPickerWidget.h"
#include "shell/QtStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

LinePropertiesChoice RunLinePropertiesDialog(QWidget* parent, CKorvexCADDoc& doc,
                                             CLinetype* linetype, std::int16_t colourIndex,
                                             double lineweight, double linetypeScale,
                                             std::uint8_t flags, bool highResolution) {
    // Declared before dlg, which is given its address, so it is destroyed after dlg.
    QDialog box(parent);
    box.setObjectName(ControlName("lineProperties", IDD_LINE_PROPERTIES));
    box.setWindowTitle(QStringLiteral("Line Properties"));
    CQtDialogOf<CLinePropertiesDlg> dlg(&box, nullptr, doc.m_linetypes, linetype, colourIndex,
                                        lineweight, linetypeScale, flags, highResolution);

    auto* layout = new QGridLayout(&box);
    auto* linetypes = new QComboBox(&box);
    linetypes->setObjectName(ControlName("combo", IDC_LP_LINETYPE));
    auto* lineweights = new QComboBox(&box);
    lineweights->setObjectName(ControlName("combo", IDC_LP_LINEWEIGHT));
    auto* scaleLabel = new QLabel(QStringLiteral("Linetype scale:"), &box);
    scaleLabel->setObjectName(ControlName("label", IDC_LP_SCALE_LABEL));
    auto* scale = new QComboBox(&box);
    scale->setObjectName(ControlName("combo", IDC_LP_SCALE));
    scale->setEditable(true);
    // Filled before editTextChanged is connected below: the first entry added becomes the current
    // text, and "0.01" would otherwise overwrite dlg.scaleText.
    scale->addItems({"0.01", "0.1", "0.2", "0.25", "0.5", "1"});
    auto* colour = new QLineEdit(&box);
    colour->setObjectName(ControlName("edit", IDC_LP_COLOUR));
    auto* byLayer = new QCheckBox(QStringLiteral("By layer"), &box);
    byLayer->setObjectName(ControlName("check", IDC_LP_BY_LAYER));
    auto* byBlock = new QCheckBox(QStringLiteral("By block"), &box);
    byBlock->setObjectName(ControlName("check", IDC_LP_BY_BLOCK));
    auto* picker = new CColourPickerWidget(dlg.picker, &box);
    picker->setObjectName(ControlName("picker", IDC_LP_PICKER));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);

    int row = 0;
    // Puts a label and its widget on the next grid row and moves row on. A label passed in is used
    // as it is and text is then ignored. The buddy is what makes the & letter in a label move the
    // focus to the widget.
    auto labelled = [&](const QString& text, QWidget* w, QLabel* label = nullptr) {
        label = label ? label : new QLabel(text, &box);
        label->setBuddy(w);
        layout->addWidget(label, row, 0);
        layout->addWidget(w, row++, 1, 1, 2);
    };
    labelled(QStringLiteral("&Linetype:"), linetypes);
    labelled(QStringLiteral("Line&weight:"), lineweights);
    // The label was made beforehand because controlsChanged hides and shows it together with the
    // combo box.
    labelled({}, scale, scaleLabel);
    auto* colourLabel = new QLabel(QStringLiteral("&Color:"), &box);
    colourLabel->setBuddy(colour);
    // Label, edit and check boxes share one row, so row moves on only with the checks in column 2.
    // The rows come out as linetype 0, lineweight 1, scale 2, colour 3, picker 4 and buttons 5.
    layout->addWidget(colourLabel, row, 0);
    layout->addWidget(colour, row, 1);
    auto* checks = new QVBoxLayout;
    checks->addWidget(byLayer);
    checks->addWidget(byBlock);
    layout->addLayout(checks, row++, 2);
    layout->addWidget(picker, row++, 0, 1, 3, Qt::AlignCenter);
    layout->addWidget(buttons, row, 0, 1, 3);

    // True while controlsChanged writes to the widgets. The combo boxes signal a change made by
    // code just like one made by the user, so without it clear() would send -1 into
    // dlg.linetypeIndex before that index is read back.
    bool syncing = false;
    // Carries dlg's state to the widgets, the opposite way to the connections below. It is also
    // the one place where the linetype and lineweight lists are filled.
    dlg.controlsChanged = [&] {
        syncing = true;
        // The number of entries decides whether the list is filled again; with equal counts the
        // present entries stay and just the selection is set.
        if (linetypes->count() != static_cast<int>(dlg.linetypes.size())) {
            linetypes->clear();
            for (const auto& item : dlg.linetypes)
                linetypes->addItem(ToQString(item.text));
        }
        // Must follow the refill, since clearing the list and adding its first entry both change
        // the current index.
        linetypes->setCurrentIndex(dlg.linetypeIndex);
        if (lineweights->count() != static_cast<int>(dlg.lineweights.size())) {
            lineweights->clear();
            for (const CString& item : dlg.lineweights)
                lineweights->addItem(ToQString(item));
        }
        lineweights->setCurrentIndex(dlg.lineweightIndex);
        // Text that already matches is left alone, because setting it again would move the cursor
        // to the end while the user types.
        if (scale->currentText() != ToQString(dlg.scaleText))
            scale->setEditText(ToQString(dlg.scaleText));
        scale->setVisible(dlg.showScale);
        scaleLabel->setVisible(dlg.showScale);
        if (colour->text() != ToQString(dlg.colourText))
            colour->setText(ToQString(dlg.colourText));
        byLayer->setChecked(dlg.byLayer);
        byBlock->setChecked(dlg.byBlock);
        byLayer->setEnabled(dlg.checksEnabled);
        byBlock->setEnabled(dlg.checksEnabled);
        syncing = false;
    };
    QObject::connect(linetypes, &QComboBox::currentIndexChanged, [&](int i) {
        if (!syncing)
            dlg.linetypeIndex = i;
    });
    QObject::connect(lineweights, &QComboBox::currentIndexChanged, [&](int i) {
        if (!syncing)
            dlg.lineweightIndex = i;
    });
    // This signal also comes when the text is set by code or an entry is picked from the list,
    // hence the check of syncing.
    QObject::connect(scale, &QComboBox::editTextChanged, [&](const QString& t) {
        if (!syncing)
            dlg.scaleText = FromQString(t);
    });
    // No syncing check is needed here: textEdited comes from the user's typing and not from
    // setText.
    QObject::connect(colour, &QLineEdit::textEdited,
                     [&](const QString& t) { dlg.colourText = FromQString(t); });
    // Typing just stores the text; OnColourEditLeft is called when Return is pressed or the field
    // loses the focus.
    QObject::connect(colour, &QLineEdit::editingFinished, [&] { dlg.OnColourEditLeft(); });
    // The box's new state is not stored here. The dialog gets a command, as from a native control,
    // and controlsChanged sets both boxes from dlg.byLayer and dlg.byBlock.
    QObject::connect(byLayer, &QCheckBox::clicked,
                     [&] { dlg.SendMessage(WM_COMMAND, IDC_LP_BY_LAYER); });
    QObject::connect(byBlock, &QCheckBox::clicked,
                     [&] { dlg.SendMessage(WM_COMMAND, IDC_LP_BY_BLOCK); });
    QObject::connect(picker, &CColourPickerWidget::colourChanged, [&] { dlg.OnPickerChanged(); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);

    LinePropertiesChoice choice;
    // After Cancel the caller gets ok false with the struct's defaults, such as colour 7 and a
    // null linetype, so ok has to be tested before the other members are used.
    if (dlg.DoModal() != IDOK)
        return choice;
    choice.ok = true;
    choice.colourIndex = dlg.ColourIndex();
    choice.lineweight = dlg.Lineweight();
    choice.linetypeScale = dlg.Scale();
    // Before the dialog, which owns the library's records, goes.
    choice.linetype = dlg.AdoptChosenLinetype(doc);
    return choice;
}

bool RunDrawingSettingsDialog(QWidget* parent, CKorvexCADDoc& doc) {
    QDialog box(parent);
    box.setObjectName(ControlName("drawingSettings", IDD_DRAWING_SETTINGS));
    box.setWindowTitle(QStringLiteral("Drawing Settings"));
    CQtDialogOf<CDrawingSettingsDlg> dlg(&box, nullptr, doc.m_settings);

    auto* layout = new QVBoxLayout(&box);
    auto* limits = new QGroupBox(QStringLiteral("Drawing limits"), &box);
    auto* limitsGrid = new QGridLayout(limits);
    // One index serves edits, dlg.fields and the control ids counted from IDC_LIMITS_LEFT_X, so
    // all three must keep the same order: 0 to 3 are the corners' X and Y, 4 the grid spacing and
    // 5 the snap spacing.
    QLineEdit* edits[6];
    for (int i = 0; i < 6; ++i) {
        edits[i] = new QLineEdit(ToQString(dlg.fields[i]), &box);
        edits[i]->setObjectName(ControlName("edit", IDC_LIMITS_LEFT_X + i));
        // i is captured by value because the loop variable is gone by the time the user types.
        QObject::connect(edits[i], &QLineEdit::textEdited,
                         [&dlg, i](const QString& t) { dlg.fields[i] = FromQString(t); });
    }
    const char* corners[2] = {"Lower left corner X:", "Upper right corner X:"};
    // Each corner takes two neighbouring edits: r = 1 places edits[2] as X and edits[3] as Y.
    for (int r = 0; r < 2; ++r) {
        auto* x = new QLabel(QString::fromLatin1(corners[r]), limits);
        x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        x->setBuddy(edits[2 * r]);
        limitsGrid->addWidget(x, r, 0);
        limitsGrid->addWidget(edits[2 * r], r, 1);
        limitsGrid->addWidget(new QLabel(QStringLiteral(", Y:"), limits), r, 2);
        limitsGrid->addWidget(edits[2 * r + 1], r, 3);
    }
    layout->addWidget(limits);
    auto* cursor = new QGroupBox(QStringLiteral("Cursor movement / indication"), &box);
    auto* cursorGrid = new QGridLayout(cursor);
    // The lambda's reference binds to the dlg member passed as into, not to the parameter, so it
    // stays valid after check returns.
    auto check = [&](const char* text, UINT id, bool on, bool& into) {
        auto* c = new QCheckBox(QString::fromLatin1(text), cursor);
        c->setObjectName(ControlName("check", id));
        c->setChecked(on);
        QObject::connect(c, &QCheckBox::toggled, [&into](bool v) { into = v; });
        return c;
    };
    cursorGrid->addWidget(check("&Grid:", IDC_GRID_ON, dlg.gridOn, dlg.gridOn), 0, 0);
    cursorGrid->addWidget(edits[4], 0, 1);
    cursorGrid->addWidget(check("&Snap:", IDC_SNAP_ON, dlg.snapOn, dlg.snapOn), 1, 0);
    cursorGrid->addWidget(edits[5], 1, 1);
    // Spans both columns, as object snap has no spacing field beside it.
    cursorGrid->addWidget(
        check("&Object snap", IDC_OBJECT_SNAP_ON, dlg.objectSnapOn, dlg.objectSnapOn), 2, 0, 1, 2);
    layout->addWidget(cursor);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    // Lets dlg put the user back in a field by its control id, with the text selected so that
    // typing replaces it. The id minus IDC_LIMITS_LEFT_X is the index into edits; ids outside the
    // range are ignored.
    dlg.focusControl = [&](UINT id) {
        if (id >= IDC_LIMITS_LEFT_X && id <= IDC_SNAP_SPACING) {
            edits[id - IDC_LIMITS_LEFT_X]->setFocus();
            edits[id - IDC_LIMITS_LEFT_X]->selectAll();
        }
    };

    if (dlg.DoModal() != IDOK)
        return false;
    // The settings are changed inside ChangeSettings rather than written to doc.m_settings
    // directly.
    doc.ChangeSettings([&](CDrawingSettings& s) { dlg.CopyTo(s); });
    return true;
}
