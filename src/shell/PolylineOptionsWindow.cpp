/*
 * Builds the options controls inside the parent widget the panel hands over and ties them to the
 * panel's fields. The texts, the mode and the close button's state are read from the panel once,
 * while building; after that, changes flow from the widgets into the panel. Installing only stores
 * a callback, so nothing is made until the panel calls it.
 */
#include "shell/PolylineOptionsWindow.h"

#include "commands/PolylineOptionsDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

void MakeWindow(CPolylineOptionsDlg& panel, QWidget* parent) {
    // The placeholder owns what is made here; it goes with the panel's window.
    delete parent->layout();
    // A widget takes one layout at a time, so the earlier one has to be gone before this grid is
    // made.
    auto* grid = new QGridLayout(parent);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* startEdit = new QLineEdit(QString::fromStdU16String(panel.startWidthText), parent);
    startEdit->setObjectName(QStringLiteral("startWidth"));
    auto* endEdit = new QLineEdit(QString::fromStdU16String(panel.endWidthText), parent);
    endEdit->setObjectName(QStringLiteral("endWidth"));
    grid->addWidget(new QLabel(QStringLiteral("Start width:"), parent), 0, 0);
    grid->addWidget(startEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("End width:"), parent), 1, 0);
    grid->addWidget(endEdit, 1, 1);
    // With the parent as context the connection ends when the parent does; the panel, held by
    // reference, must live at least that long.
    QObject::connect(startEdit, &QLineEdit::textChanged, parent,
                     [&panel](const QString& t) { panel.startWidthText = t.toStdU16String(); });
    QObject::connect(endEdit, &QLineEdit::textChanged, parent,
                     [&panel](const QString& t) { panel.endWidthText = t.toStdU16String(); });

    auto* modes = new QButtonGroup(parent);
    const QString names[] = {QStringLiteral("Line"), QStringLiteral("Arc (Tangent)"),
                             QStringLiteral("Arc (Center)")};
    // The button id is the value kept in modeChoice, so the order of the names matters: id 2 is
    // "Arc (Center)" and sits in grid row 4, just above the close button in row 5.
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(names[i], parent);
        radio->setObjectName(QStringLiteral("mode%1").arg(i));
        radio->setChecked(panel.modeChoice == i);
        modes->addButton(radio, i);
        grid->addWidget(radio, 2 + i, 0, 1, 2);
    }
    QObject::connect(modes, &QButtonGroup::idClicked, parent,
                     [&panel](int id) { panel.modeChoice = id; });

    auto* close = new QPushButton(QStringLiteral("Close polyline"), parent);
    close->setObjectName(QStringLiteral("closePolyline"));
    // In a dialog an auto-default button can be pressed by Enter, which would close the polyline
    // while a width is being typed.
    close->setAutoDefault(false);
    close->setEnabled(panel.closeEnabled);
    grid->addWidget(close, 5, 0, 1, 2);
    QObject::connect(close, &QPushButton::clicked, parent, [&panel] { panel.ClickClose(); });
}

} // namespace

void InstallPolylineOptionsWindow(CPolylineOptionsDlg& panel) {
    panel.makeWindow = [](CPolylineOptionsDlg& p, void* parentWindow, const RECT&) {
        if (parentWindow)
            MakeWindow(p, static_cast<QWidget*>(parentWindow));
    };
}
