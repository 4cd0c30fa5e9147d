// One instance per user: a lock file marks the running instance, and a local socket private to
// the user carries the command-line text of a later start to it (the text followed by one NUL).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The folder for the lock and the socket: the user's private runtime folder; without one, a
    // private folder of this program in the user's cache folder, else one in the temporary
    // folder. Empty when none of them is private to the user.
    static QString defaultFolder();
    // Whether the folder is a real folder (not a link) of the current user that no one else can
    // enter or list.
    static bool isPrivateFolder(const QString& folder);

    // A later start's text longer than this is dropped with its connection.
    static constexpr qsizetype kMaxTextBytes = 1024 * 1024;

    explicit SingleInstance(QString folder = defaultFolder(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the instance marker. False when another instance holds it or it cannot be taken.
    bool claim();
    enum class Claim {
        Taken,        // this is the first instance
        HeldByOther,  // another instance holds the marker
        Unavailable,  // no folder, or the marker cannot be made there
    };
    Claim tryClaim();
    // Releases the marker and stops listening.
    void release();

    // First instance: accept hand-overs from later starts. Only while the marker is held.
    bool listen();
    bool isListening() const;

    // Later start: the whole hand-over. Connects (the running instance comes forward), waits
    // waitMs, then sends the text and one NUL. False when no running instance could be reached.
    // Each attempt to connect waits at most connectMs.
    bool handOver(const QString& text, int waitMs = 500, int connectMs = 1000);

    QString lockPath() const;
    QString socketPath() const;

signals:
    // A later start connected: bring the window forward.
    void activationRequested();
    // A later start sent its text (possibly empty).
    void textReceived(const QString& text);

private:
    void onNewConnection();
    void readFrom(QLocalSocket* socket);
    void drop(QLocalSocket* socket);

    // The bytes received so far on each open connection whose text is not complete yet.
    QHash<QLocalSocket*, QByteArray> m_buffers;

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

// The hand-over's framing: a later start sends its text as UTF-8 up to its first NUL, then one
// NUL.
QByteArray HandOverMessage(const QString& text);
// Adds a received chunk to the bytes of one connection's text. Complete once the NUL came
// (`buffer` then holds the text's bytes; what follows the NUL is not taken); TooLong when the
// text would pass `maxBytes`.
enum class HandOverStep { More, Complete, TooLong };
HandOverStep TakeHandOverChunk(QByteArray& buffer, QByteArrayView chunk, qsizetype maxBytes);
