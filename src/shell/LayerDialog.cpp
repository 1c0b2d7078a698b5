/*
 * Puts widgets around a CLayerDlg, which decides what the name field and the buttons may do. User
 * actions go to it as SetNameText or WM_COMMAND messages, and it answers through the
 * controlsChanged, editLineProperties and focusName hooks. These hooks have to be set before
 * DoModal runs the window.
 */
#include "shell/LayerDialog.h"

#include "dialogs/LayerDlg.h"
#include "dialogs/LinePropertiesDlg.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/tables/Layer.h"
#include "qt/QtDialog.h"
#include "shell/LayerListWidget.h"
#include "shell/PropertyDialogs.h"
#include "shell/QtStrings.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CLayer* RunLayerDialog(QWidget* parent, CKorvexCADDoc& doc, CLayer* currentLayer,
                       bool highResolution) {
    QDialog box(parent);
    box.setObjectName(QStringLiteral("layerDialog%1").arg(IDD_LAYERS));
    box.setWindowTitle(QStringLiteral("Layers"));
    CQtDialogOf<CLayerDlg> dialog(&box, nullptr, doc, currentLayer);

    auto* layout = new QGridLayout(&box);
    auto* label = new QLabel(QStringLiteral("Drawing layers:"), &box);
    auto* list = new CLayerListWidget(dialog.List(), highResolution, &box);
    list->setObjectName(QStringLiteral("layerList%1").arg(IDC_LAYER_LIST));
    list->setMinimumSize(220, 8 * list->RowHeight());
    label->setBuddy(list);
    auto* name = new QLineEdit(&box);
    name->setObjectName(QStringLiteral("layerName%1").arg(IDC_LAYER_NAME));
    auto* add = new QPushButton(QStringLiteral("New"), &box);
    add->setObjectName(QStringLiteral("layerNew%1").arg(IDC_LAYER_NEW));
    auto* rename = new QPushButton(QStringLiteral("Rename"), &box);
    rename->setObjectName(QStringLiteral("layerRename%1").arg(IDC_LAYER_RENAME));
    // Qt would otherwise let Return press one of these buttons in a dialog. Both start disabled
    // until controlsChanged asks the dialog for their state.
    for (QPushButton* b : {add, rename}) {
        b->setAutoDefault(false);
        b->setEnabled(false);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    layout->addWidget(label, 0, 0, 1, 3);
    layout->addWidget(list, 1, 0, 1, 3);
    layout->addWidget(name, 2, 0);
    layout->addWidget(add, 2, 1);
    layout->addWidget(rename, 2, 2);
    layout->addWidget(buttons, 3, 0, 1, 3);
    QWidget::setTabOrder(list, name);
    QWidget::setTabOrder(name, add);
    QWidget::setTabOrder(add, rename);
    QWidget::setTabOrder(rename, buttons);

    dialog.controlsChanged = [&] {
        QString text = ToQString(dialog.NameText());
        // Setting equal text would still move the cursor to the end, which would disturb typing in
        // the middle of a name.
        if (name->text() != text)
            name->setText(text);
        add->setEnabled(dialog.NewEnabled());
        rename->setEnabled(dialog.RenameEnabled());
        list->RowsChanged();
    };
    // The colour cell: the line properties for the layer, without the "by"
    // choices that make no sense for a layer and without the scale.
    dialog.editLineProperties = [&](CLayer& layer) {
        // The dialog works on copies of the layer's values, so cancelling leaves the layer as it
        // was.
        LinePropertiesChoice choice = RunLinePropertiesDialog(
            &box, doc, layer.linetype, layer.colorIndex, layer.lineweight, 0.0,
            kLpNoByChecks | kLpNoByLinetypes | kLpNoByLineweights, highResolution);
        if (!choice.ok)
            return false;
        // All three properties change inside one ChangeTable call, so the document sees them as a
        // single change of its layer table. A null linetype means none was chosen and keeps the
        // old one.
        doc.ChangeTable(DocTable::layers, [&] {
            if (choice.linetype)
                layer.linetype = choice.linetype;
            layer.SetColor(choice.colourIndex);
            layer.lineweight = choice.lineweight;
        });
        return true;
    };
    dialog.focusName = [name] {
        name->setFocus();
        name->selectAll();
    };
    // textEdited is not sent for setText, so the text that controlsChanged puts in does not come
    // back here.
    QObject::connect(name, &QLineEdit::textEdited,
                     [&](const QString& text) { dialog.SetNameText(FromQString(text)); });
    // Return in the name edit makes the layer when "New" is on.
    QObject::connect(name, &QLineEdit::returnPressed, [&] {
        // Return reaches this handler whatever the state of the "New" button, so the condition is
        // checked again.
        if (dialog.NewEnabled())
            dialog.SendMessage(WM_COMMAND, IDC_LAYER_NEW);
    });
    QObject::connect(add, &QPushButton::clicked,
                     [&] { dialog.SendMessage(WM_COMMAND, IDC_LAYER_NEW); });
    QObject::connect(rename, &QPushButton::clicked,
                     [&] { dialog.SendMessage(WM_COMMAND, IDC_LAYER_RENAME); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    list->setFocus();
    // The result is not needed: there is no Cancel and nothing to take back, so closing with
    // Escape gives the current layer just as OK does.
    dialog.DoModal();
    return dialog.CurrentLayer();
}
