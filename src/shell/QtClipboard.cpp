/*
 * Passes byte blocks to and from Qt's clipboard, keyed by MIME type. Each read asks for the
 * current contents afresh, so changes made by other programs are seen.
 */
#include "shell/QtClipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
// The clipboard owns the returned data and may replace it, so callers use the pointer at once and
// do not keep it. Null means there is nothing to read.
const QMimeData* Contents() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}
} // namespace

void CQtClipboard::SetData(const Formats& formats) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    // All formats go into one object because setMimeData replaces the whole contents; one call per
    // format would leave just the last.
    auto* data = new QMimeData;
    for (const auto& [type, bytes] : formats)
        data->setData(QString::fromStdString(type),
                      QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                 static_cast<qsizetype>(bytes.size())));
    clipboard->setMimeData(data); // the clipboard owns it from now on
}

bool CQtClipboard::HasFormat(const std::string& mimeType) const {
    const QMimeData* data = Contents();
    return data && data->hasFormat(QString::fromStdString(mimeType));
}

bool CQtClipboard::HoldsAnything() const {
    const QMimeData* data = Contents();
    return data && !data->formats().isEmpty();
}

std::optional<CClipboardService::Bytes> CQtClipboard::GetData(const std::string& mimeType) const {
    const QMimeData* data = Contents();
    const QString type = QString::fromStdString(mimeType);
    // An absent format gives nullopt, which differs from a format that is present with no bytes.
    if (!data || !data->hasFormat(type))
        return std::nullopt;
    const QByteArray bytes = data->data(type);
    return Bytes(bytes.begin(), bytes.end());
}
