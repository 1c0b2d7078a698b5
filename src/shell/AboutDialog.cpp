#include "shell/AboutDialog.h"

#include "qt/QtDialog.h"
#include "resources/CommandIds.h"
#include "shell/CommandIcons.h"
#include "shell/HelpTopic.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void ShowAboutBox(QWidget* parent) {
    QDialog box(parent);
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setWindowTitle(QStringLiteral("About korvexCAD"));
    auto* layout = new QVBoxLayout(&box);
    auto* picture = new QLabel(&box);
    picture->setPixmap(AboutPicture());
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    // The version the batch tool's --version gives: one number for the program.
    auto* text = new QLabel(QStringLiteral("korvexCAD\nVersion " KVX_VERSION), &box);
    text->setObjectName(QStringLiteral("aboutText"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    // A button with ActionRole does not raise accepted, so the box stays open when help is shown;
    // only OK is wired to accept. KVX_VERSION above must be a string literal, since it is joined
    // to its neighbour at compile time.
    QPushButton* contact =
        buttons->addButton(QStringLiteral("Contact us..."), QDialogButtonBox::ActionRole);
    contact->setObjectName(QStringLiteral("contact%1").arg(IDC_CONTACT));
    QObject::connect(contact, &QPushButton::clicked,
                     [] { ShowHelp(CString("*korvexCAD_SM2DT.HTM")); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    CQtDialog(&box, nullptr).DoModal();
}
