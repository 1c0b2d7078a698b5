/*
 * Keeps one folder's drawings for the document list: lists them, renames or moves them, and finds
 * free names for new ones. It holds only the folder's path and asks the disk on each call, so
 * nothing needs refreshing after a change.
 */
#include "shell/DocumentFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kExtension = QStringLiteral("korvexDWG");
}

bool CDocumentFolder::EnsureExists() const {
    return QDir().mkpath(m_folder);
}

QStringList CDocumentFolder::Drawings() const {
    QDir dir(m_folder);
    // DXF files open too: they are imported.
    QStringList names = dir.entryList({QStringLiteral("*.") + kExtension, QStringLiteral("*.dxf")},
                                      QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    QStringList paths;
    for (const QString& name : names)
        paths << dir.filePath(name);
    return paths;
}

QString CDocumentFolder::RenameOrMove(const QString& path, const QString& target) const {
    QString wanted = target.trimmed();
    if (wanted.isEmpty() || !QFileInfo(path).isFile())
        return QString();
    QFileInfo info(wanted);
    QString full = info.isAbsolute() ? wanted : QDir(m_folder).filePath(wanted);
    // "Plan" becomes "Plan.korvexDWG", while "Plan.v2" already has a suffix and stays as typed.
    if (QFileInfo(full).suffix().isEmpty())
        full += QStringLiteral(".") + kExtension;
    full = QDir::cleanPath(full);
    // Comes before the test for an existing file, which would otherwise turn a drawing's own name
    // into a failure.
    if (QFileInfo(full) == QFileInfo(path))
        return full;
    if (QFileInfo::exists(full) || !QDir().mkpath(QFileInfo(full).absolutePath()))
        return QString();
    return QFile::rename(path, full) ? full : QString();
}

// Takes the lowest free number: with Drawing1 and Drawing3 there, it gives Drawing2. No file is
// made, so the name stays free until something is saved.
QString CDocumentFolder::UnusedDrawingPath() const {
    QDir dir(m_folder);
    for (int n = 1;; ++n) {
        QString path = dir.filePath(QStringLiteral("Drawing%1.").arg(n) + kExtension);
        if (!QFileInfo::exists(path))
            return path;
    }
}

QString CDocumentFolder::MailProgram() {
    return QStringLiteral("xdg-email");
}

QStringList CDocumentFolder::MailArguments(const QString& path) {
    return {QStringLiteral("--subject"), QFileInfo(path).fileName(), QStringLiteral("--attach"),
            path};
}
