#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kLockName = "OrvexBrowser.OneInstance.CriticalSection.lock";
constexpr const char* kSocketName = "OrvexBrowser.OneInstance.socket";
constexpr int kWriteTimeoutMs = 1000;
// Later starts that may wait at once while the first instance is busy (starting, or a page
// keeps it): each one's connection is taken by the system and its text waits there, whether
// or not the first instance has come round to accepting it yet.
constexpr int kWaitingStarts = 512;

// Whether the other end of a connected local socket runs as the current user.
bool PeerIsCurrentUser(qintptr descriptor)
{
    if (descriptor < 0)
        return false;
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == geteuid();
}

}  // namespace

bool SingleInstance::isPrivateFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    struct stat info {};
    if (lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

namespace {
// Makes the folder private to the user when it is missing; true when it is (or already was) a
// private folder of the user. A folder someone else made, or one others can enter, is not used.
bool MakePrivateFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    if (mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return SingleInstance::isPrivateFolder(folder);
}

// The machine's name as part of a file name: a home folder shared by several machines holds
// one folder per machine, since a running instance can only be reached on its own machine.
QString MachinePart()
{
    QString name = QSysInfo::machineHostName();
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != '-' && c != '.')
            c = '_';
    return name.isEmpty() ? QStringLiteral("local") : name.left(64);
}
}  // namespace

QString SingleInstance::defaultFolder()
{
    // Qt reads the runtime folder from XDG_RUNTIME_DIR and otherwise names one in the temporary
    // folder, which anyone could have made first.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (isPrivateFolder(runtime))
        return runtime;

    // No usable runtime folder: one of our own in the user's cache folder, which others cannot
    // write into.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty() && QDir::isAbsolutePath(cache)) {
        QDir().mkpath(cache);
        const QString folder = QDir::cleanPath(cache) + "/OrvexBrowser-" + MachinePart();
        if (MakePrivateFolder(folder))
            return folder;
    }

    // Last, one in the temporary folder, named after the user id.
    const QString fallback = QDir::tempPath() + "/OrvexBrowser-" + QString::number(geteuid());
    return MakePrivateFolder(fallback) ? fallback : QString();
}

SingleInstance::SingleInstance(QString folder, QObject* parent)
    : QObject(parent), m_folder(std::move(folder))
{
}

SingleInstance::~SingleInstance()
{
    release();
}

QString SingleInstance::lockPath() const
{
    return m_folder + '/' + kLockName;
}

QString SingleInstance::socketPath() const
{
    return m_folder + '/' + kSocketName;
}

bool SingleInstance::claim()
{
    return tryClaim() == Claim::Taken;
}

SingleInstance::Claim SingleInstance::tryClaim()
{
    if (m_lock)
        return Claim::Taken;
    if (m_folder.isEmpty())
        return Claim::Unavailable;
    auto lock = std::make_unique<QLockFile>(lockPath());
    // The marker is held for the whole run: only a lock whose process is gone is stale, never
    // one that is merely old.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return lock->error() == QLockFile::LockFailedError ? Claim::HeldByOther : Claim::Unavailable;
    m_lock = std::move(lock);
    return Claim::Taken;
}

void SingleInstance::release()
{
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
        QFile::remove(socketPath());
    }
    m_buffers.clear();
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

bool SingleInstance::listen()
{
    if (m_server)
        return m_server->isListening();
    // Without the marker the socket may be another instance's; only its holder may replace it.
    if (!m_lock)
        return false;

    // We hold the marker, so a socket file left here belongs to an instance that is gone.
    QLocalServer::removeServer(socketPath());
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->setListenBacklogSize(kWaitingStarts);
    server->setMaxPendingConnections(kWaitingStarts);
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    if (!server->listen(socketPath())) {
        delete server;
        return false;
    }
    m_server = server;
    return true;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::onNewConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket* socket = m_server->nextPendingConnection();
        if (!PeerIsCurrentUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setReadBufferSize(64 * 1024);
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            // Bytes that came with the close are still read; a text without its NUL is dropped.
            readFrom(socket);
            m_buffers.remove(socket);
            socket->deleteLater();
        });

        QPointer<QLocalSocket> guard(socket);
        emit activationRequested();
        if (guard)
            readFrom(socket);
    }
}

QByteArray HandOverMessage(const QString& text)
{
    QByteArray data = text.toUtf8();
    // The NUL ends the text; one inside it would cut it short on the other side.
    const qsizetype nul = data.indexOf('\0');
    if (nul >= 0)
        data.truncate(nul);
    data.append('\0');
    return data;
}

HandOverStep TakeHandOverChunk(QByteArray& buffer, QByteArrayView chunk, qsizetype maxBytes)
{
    const qsizetype nul = chunk.indexOf('\0');
    const qsizetype taken = nul < 0 ? chunk.size() : nul;
    if (buffer.size() + taken > maxBytes)
        return HandOverStep::TooLong;
    buffer.append(chunk.data(), taken);
    return nul < 0 ? HandOverStep::More : HandOverStep::Complete;
}

void SingleInstance::readFrom(QLocalSocket* socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    switch (TakeHandOverChunk(*it, socket->readAll(), kMaxTextBytes)) {
    case HandOverStep::TooLong:
        drop(socket);
        return;
    case HandOverStep::More:
        return;
    case HandOverStep::Complete:
        break;
    }

    const QString text = QString::fromUtf8(*it);
    m_buffers.erase(it);
    // One text per connection: whatever follows the NUL is not read.
    socket->disconnectFromServer();
    emit textReceived(text);
}

void SingleInstance::drop(QLocalSocket* socket)
{
    m_buffers.remove(socket);
    socket->abort();
    socket->deleteLater();
}

bool SingleInstance::handOver(const QString& text, int waitMs, int connectMs)
{
    if (m_folder.isEmpty())
        return false;

    QLocalSocket socket;
    socket.connectToServer(socketPath());
    bool connected = socket.waitForConnected(connectMs);
    if (waitMs > 0)
        QThread::msleep(static_cast<unsigned long>(waitMs));
    if (!connected) {
        socket.abort();
        socket.connectToServer(socketPath());
        connected = socket.waitForConnected(connectMs);
    }
    // The text goes only to an instance of the same user.
    if (!connected || !PeerIsCurrentUser(socket.socketDescriptor()))
        return false;

    const QByteArray data = HandOverMessage(text);
    if (socket.write(data) != data.size())
        return false;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kWriteTimeoutMs))
            return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWriteTimeoutMs);
    return true;
}
