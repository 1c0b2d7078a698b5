#pragma once

#include <QString>
#include <QStringList>

// The drawings of one folder, as the document list shows them, and what can
// be done to them there.
class CDocumentFolder {
public:
    explicit CDocumentFolder(QString folder) : m_folder(std::move(folder)) {}

    const QString& Folder() const { return m_folder; }
    // Creates the folder when it is missing; false when that fails.
    bool EnsureExists() const;
    // Full paths of the drawings (*.korvexDWG), by name regardless of case.
    QStringList Drawings() const;
    // Renames or moves a drawing. A target without a folder stays in this
    // folder; without an extension it gets the drawing extension. Never
    // replaces an existing file. The new full path, or "" on failure.
    QString RenameOrMove(const QString& path, const QString& target) const;
    // A name for a new drawing that is not taken yet: "Drawing1.korvexDWG"...
    QString UnusedDrawingPath() const;

    // The desktop's mail client with the file attached.
    static QString MailProgram();
    static QStringList MailArguments(const QString& path);

private:
    QString m_folder;
};
