#include "shell/SingleInstance.h"

#include "core/OsPath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char kRaise[] = "raise";
constexpr char kOpen[] = "open ";
constexpr char kAnswer[] = "ok\n";
} // namespace

CSingleInstance::CSingleInstance(const QString& programPath, const QString& folder)
    : m_folder(folder.isEmpty() ? DefaultFolder() : folder) {
    if (!folder.isEmpty() && !IsPrivateFolder(folder))
        m_folder.clear();
    m_key = QString::fromLatin1(
        QCryptographicHash::hash(programPath.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

CSingleInstance::~CSingleInstance() {
    if (m_server)
        m_server->close();
}

bool CSingleInstance::IsPrivateFolder(const QString& folder) {
    struct stat st {};
    QByteArray path = QFile::encodeName(folder);
    if (lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

QString CSingleInstance::DefaultFolder() {
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return IsPrivateFolder(runtime) ? runtime : QString();
    // Without a runtime folder, one of our own under the temporary folder;
    // mkdir fails rather than follow a name someone else has taken.
    QString fallback = QDir::tempPath() + QStringLiteral("/korvexcad-%1").arg(getuid());
    QByteArray path = QFile::encodeName(fallback);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return IsPrivateFolder(fallback) ? fallback : QString();
}

QString CSingleInstance::SocketPath() const {
    return m_folder + QStringLiteral("/korvexcad-") + m_key + QStringLiteral(".sock");
}

QString CSingleInstance::LockPath() const {
    return m_folder + QStringLiteral("/korvexcad-") + m_key + QStringLiteral(".lock");
}

bool CSingleInstance::BecomePrimary() {
    if (m_folder.isEmpty())
        return true; // no safe place: every start runs on its own
    if (m_server)
        return true;
    m_lock = std::make_unique<QLockFile>(LockPath());
    m_lock->setStaleLockTime(0); // only a dead owner makes it stale
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    // A socket left by an instance that died is ours to replace: we hold the lock.
    QLocalServer::removeServer(SocketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(SocketPath())) {
        delete m_server;
        m_server = nullptr;
        return true; // still the only one: the lock says so
    }
    connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnConnection);
    return true;
}

bool CSingleInstance::HandOver(const QString& drawingPath, int timeoutMs) {
    if (m_folder.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // The name goes as the system's bytes, whatever they are.
    QByteArray request =
        drawingPath.isEmpty()
            ? QByteArray(kRaise)
            : QByteArray(kOpen) +
                  QByteArray::fromStdString(PathToOs(CString(drawingPath.toStdU16String())));
    socket.write(request + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine() == kAnswer;
}

void CSingleInstance::OnConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            QByteArray line = socket->readLine();
            line.chop(1); // the newline; a path may end in spaces
            QString path;
            if (line.startsWith(kOpen))
                path = QString::fromStdU16String(
                    PathFromOs(line.mid(int(sizeof kOpen) - 1).toStdString()).str());
            else if (line != kRaise)
                return socket->disconnectFromServer();
            socket->write(kAnswer);
            socket->flush();
            emit activationRequested(path);
        });
    }
}
