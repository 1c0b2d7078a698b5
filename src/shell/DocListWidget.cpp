/*
 * Shows the drawings of one folder and hands the path of the chosen one to onOpen. ShowFolder sets
 * the folder and Refresh rebuilds the rows from disk, storing path and detail text under the roles
 * that CDocListDelegate defines. With no rows, paintEvent draws a hint in their place.
 */
#include "shell/DocListWidget.h"

#include "shell/DocListDelegate.h"
#include "shell/DocumentFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

CDocListWidget::CDocListWidget(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("documentList"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setItemDelegate(new CDocListDelegate(this));
    setFrameShape(QFrame::NoFrame);
    // Holds because the delegate's row height depends on the fonts and fixed sizes, not on the
    // drawing.
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideRight);
    // A plain tap opens the drawing; with Ctrl or Shift it only selects, for
    // mailing, renaming or moving.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (onOpen && QGuiApplication::keyboardModifiers() == Qt::NoModifier)
            onOpen(item->data(CDocListDelegate::kPathRole).toString());
    });
}

// Enter opens the current item alone, even when several are selected. Without a current item or a
// handler the key goes to the base class.
void CDocListWidget::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() &&
        onOpen) {
        onOpen(currentItem()->data(CDocListDelegate::kPathRole).toString());
        return;
    }
    QListWidget::keyPressEvent(event);
}

// False if the folder cannot be made to exist or cannot be read; in the second case the list has
// still been refreshed.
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
        // Passing the list as parent also appends the item. Only the last suffix is dropped, so
        // "plan.v2.ext" shows as "plan.v2".
        auto* item = new QListWidgetItem(info.completeBaseName(), this);
        item->setData(CDocListDelegate::kPathRole, path);
        const QLocale locale;
        item->setData(CDocListDelegate::kDetailRole,
                      locale.toString(info.lastModified(), QLocale::ShortFormat) +
                          QStringLiteral("  \u00b7  ") + locale.formattedDataSize(info.size()));
        item->setToolTip(path);
    }
    viewport()->update();
}

// For the home "/home/me", "/home/me/Plans" becomes "~/Plans". The slash in the prefix test keeps
// "/home/me2" as it is.
QString CDocListWidget::DisplayFolder(const QString& folder, const QString& home) {
    const QString clean = QDir::cleanPath(folder);
    const QString h = QDir::cleanPath(home);
    // An empty home would match every absolute path, and a home of "/" would turn the root into
    // "~".
    if (h.isEmpty() || h == QStringLiteral("/"))
        return clean;
    if (clean == h)
        return QStringLiteral("~");
    if (clean.startsWith(h + QLatin1Char('/')))
        return QStringLiteral("~") + clean.mid(h.size());
    return clean;
}

QString CDocListWidget::EmptyHint() const {
    if (count() > 0)
        return QString();
    return QStringLiteral("No drawings in %1 yet.\nChoose New to start one.")
        .arg(DisplayFolder(m_folder, QDir::homePath()));
}

void CDocListWidget::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    const QString hint = EmptyHint();
    if (hint.isEmpty())
        return;
    // A list view's paint events are for its viewport, so the painter must be opened there. It
    // comes after the base class has painted, or the hint would be covered.
    QPainter painter(viewport());
    QColor ink = palette().color(QPalette::Text);
    ink.setAlphaF(0.55);
    painter.setPen(ink);
    const QRect box = viewport()->rect().adjusted(24, 24, -24, -24);
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, hint);
}

int CDocListWidget::SelectedCount() const {
    return static_cast<int>(selectedItems().size());
}

// Paths come in the order selectedItems gives; nothing is sorted here.
QStringList CDocListWidget::SelectedPaths() const {
    QStringList paths;
    for (QListWidgetItem* item : selectedItems())
        paths << item->data(CDocListDelegate::kPathRole).toString();
    return paths;
}
