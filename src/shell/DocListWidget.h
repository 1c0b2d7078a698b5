#pragma once

#include <QListWidget>
#include <QStringList>

#include <functional>

// The document list: the drawings of the documents folder by name, each with
// when it was last changed and its size. A tap opens one.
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

    // What the list says while the folder has no drawings; "" when it has some.
    QString EmptyHint() const;
    // The folder as the user thinks of it: the home folder shown as "~".
    static QString DisplayFolder(const QString& folder, const QString& home);

    std::function<void(const QString&)> onOpen;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_folder;
};
