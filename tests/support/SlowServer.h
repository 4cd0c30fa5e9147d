// A server on 127.0.0.1 that sends one file to every request as a download, a piece at a time,
// so that a download is seen in progress; it can hold back the rest, so that it stays running.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>
#include <QUrl>
#include <memory>

class QTcpServer;
class QTimer;

class SlowServer : public QObject {
    Q_OBJECT
public:
    // Sends `pieceBytes` every `intervalMs` after the headers (Content-Length and an attachment
    // named `fileName`).
    SlowServer(QByteArray body, QString fileName, qsizetype pieceBytes, int intervalMs, QObject* parent = nullptr);
    ~SlowServer() override;

    bool isListening() const;
    QUrl url(const QString& path = QStringLiteral("/file")) const;
    // Stops sending after what was sent so far; the connections stay open.
    void hold() { m_held = true; }
    void release() { m_held = false; }
    int requests() const { return m_requests; }
    // Bytes of the body sent over all connections.
    qint64 sentBytes() const { return m_sent; }

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        qsizetype offset = 0;
        bool started = false;
    };
    void pump();

    QByteArray m_body;
    QString m_fileName;
    qsizetype m_piece;
    std::unique_ptr<QTcpServer> m_server;
    QTimer* m_timer;
    QList<Connection> m_connections;
    bool m_held = false;
    int m_requests = 0;
    qint64 m_sent = 0;
};
