#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

// One window per program per user. The first GUI start takes a lock and
// listens on a local socket, both in a folder only the user can enter; a
// later start finds the lock taken and hands its drawing (or just a request
// to come to the front) to the first over the socket.
class CSingleInstance : public QObject {
    Q_OBJECT
public:
    // programPath names the program, as different installations are
    // different programs; folder "" means DefaultFolder().
    explicit CSingleInstance(const QString& programPath, const QString& folder = QString());
    ~CSingleInstance() override;

    // The user's runtime folder, or a private fallback made 0700 when
    // XDG_RUNTIME_DIR is unset; "" when neither is safe to use.
    static QString DefaultFolder();
    // A folder fit for the lock and socket: ours, a real directory, closed to others.
    static bool IsPrivateFolder(const QString& folder);

    // Takes the lock and starts listening; false when another instance runs
    // (or no private folder exists, when single instance is off and the start
    // goes on as the only one).
    bool BecomePrimary();
    bool IsPrimary() const { return m_server != nullptr; }
    bool IsUsable() const { return !m_folder.isEmpty(); }
    // Hands the drawing (absolute; "" for none) to the running instance;
    // true once it has confirmed.
    bool HandOver(const QString& drawingPath, int timeoutMs = 3000);

    QString SocketPath() const;
    QString LockPath() const;

signals:
    // A later start asked to come to the front, opening the drawing if not "".
    void activationRequested(const QString& drawingPath);

private:
    void OnConnection();

    QString m_folder;
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
