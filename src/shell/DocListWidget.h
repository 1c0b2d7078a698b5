#pragma once

#include <QListWidget>
#include <QStringList>

#include <functional>

// The document list: the drawings of the documents folder. A tap opens one.
class CDocListWidget : public QListWidget {
public:
    explicit CDocListWidget(QWidget* parent = nullptr);

    // Shows the folder's drawings, creating the folder when it is missing;
    // false when the folder cannot be made or read.
    bool ShowFolder(const QString& folder);
    void Refresh();
    const QString& Folder() const { return m_folder; }

    int SelectedCount() const;
    QStringList SelectedPaths() const;

    std::function<void(const QString&)> onOpen;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_folder;
};
