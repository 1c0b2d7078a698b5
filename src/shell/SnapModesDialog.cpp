/*
 * Runs a modal dialog with one check box per entry of kSnapModeCommands and gives back the chosen
 * bit mask. The mask is this function's own copy of modes: each tick changes it at once, and the
 * answer to the dialog decides whether it is returned or dropped. The widgets are children of the
 * dialog on the stack, which destroys them on return.
 */
#include "shell/SnapModesDialog.h"

#include "display/ViewCommands.h"
#include "msg/Dialog.h"
#include "qt/QtDialog.h"
#include "resources/CommandCatalogue.h"
#include "resources/StringTable.h"
#include "shell/CommandIcons.h"
#include "shell/QtStrings.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

std::optional<unsigned> RunSnapModesDialog(QWidget* parent, unsigned modes) {
    QDialog box(parent);
    box.setObjectName(ControlName("snapModes", ID_SNAP_MODES));
    box.setWindowTitle(ToQString(LoadString(IDS_SNAP_MODES_TITLE)));
    CQtDialogOf<CDialog> dlg(&box, nullptr);
    auto* layout = new QVBoxLayout(&box);
    for (const CSnapModeCommand& c : kSnapModeCommands) {
        const CCommandInfo* row = FindCommand(static_cast<unsigned>(c.id));
        auto* check = new QCheckBox(row ? QString::fromUtf8(row->label) : QString(), &box);
        check->setObjectName(ControlName("check", static_cast<unsigned>(c.id)));
        check->setIcon(QIcon(CommandIcon(static_cast<unsigned>(c.id), 16)));
        check->setToolTip(ToQString(LoadString(static_cast<unsigned>(c.id))));
        check->setChecked((modes & c.mode) != 0);
        // Connected after setChecked, so the starting ticks don't run it. Only this row's bits
        // change: with modes 5, unticking a mode of bit 4 leaves 1, and ticking it again gives 5.
        // modes is captured by reference, so the box must not outlive this call.
        QObject::connect(check, &QCheckBox::toggled, [&modes, c](bool on) {
            modes = on ? modes | c.mode : modes & ~unsigned(c.mode);
        });
        layout->addWidget(check);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    if (dlg.DoModal() != IDOK)
        return std::nullopt;
    return modes;
}
