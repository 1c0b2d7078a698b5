#include "shell/DocListWidget.h"

#include "shell/DocumentFolder.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>

CDocListWidget::CDocListWidget(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("documentList"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A plain tap opens the drawing; with Ctrl or Shift it only selects, for
    // mailing, renaming or moving.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (onOpen && QGuiApplication::keyboardModifiers() == Qt::NoModifier)
            onOpen(item->data(Qt::UserRole).toString());
    });
}

void CDocListWidget::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() &&
        onOpen) {
        onOpen(currentItem()->data(Qt::UserRole).toString());
        return;
    }
    QListWidget::keyPressEvent(event);
}

bool CDocListWidget::ShowFolder(const QString& folder) {
    m_folder = folder;
    CDocumentFolder docs(folder);
    if (!docs.EnsureExists())
        return false;
    Refresh();
    return QFileInfo(folder).isReadable();
}

void CDocListWidget::Refresh() {
    clear();
    for (const QString& path : CDocumentFolder(m_folder).Drawings()) {
        QFileInfo info(path);
        auto* item = new QListWidgetItem(info.completeBaseName(), this);
        item->setData(Qt::UserRole, path);
        item->setToolTip(path);
    }
}

int CDocListWidget::SelectedCount() const {
    return static_cast<int>(selectedItems().size());
}

QStringList CDocListWidget::SelectedPaths() const {
    QStringList paths;
    for (QListWidgetItem* item : selectedItems())
        paths << item->data(Qt::UserRole).toString();
    return paths;
}
