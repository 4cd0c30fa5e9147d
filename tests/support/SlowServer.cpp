#include "support/SlowServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>

SlowServer::SlowServer(QByteArray body, QString fileName, qsizetype pieceBytes, int intervalMs, QObject* parent)
    : QObject(parent), m_body(std::move(body)), m_fileName(std::move(fileName)), m_piece(pieceBytes),
      m_server(std::make_unique<QTcpServer>()), m_timer(new QTimer(this))
{
    connect(m_server.get(), &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            m_connections.append({socket, 0, false});
        }
    });
    connect(m_timer, &QTimer::timeout, this, &SlowServer::pump);
    m_timer->start(intervalMs);
    m_server->listen(QHostAddress::LocalHost, 0);
}

SlowServer::~SlowServer()
{
    for (const Connection& connection : m_connections)
        if (connection.socket)
            connection.socket->abort();
}

bool SlowServer::isListening() const
{
    return m_server->isListening();
}

QUrl SlowServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(path));
}

void SlowServer::pump()
{
    for (Connection& connection : m_connections) {
        QTcpSocket* socket = connection.socket;
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            continue;
        if (!connection.started) {
            // The request is read whole before anything is answered.
            if (!socket->peek(64 * 1024).contains("\r\n\r\n"))
                continue;
            socket->readAll();
            ++m_requests;
            connection.started = true;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                          "Content-Disposition: attachment; filename=\"" + m_fileName.toUtf8() + "\"\r\n"
                          "Content-Length: " + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n");
        }
        if (m_held || connection.offset >= m_body.size())
            continue;
        const qsizetype length = qMin(m_piece, m_body.size() - connection.offset);
        socket->write(m_body.constData() + connection.offset, length);
        connection.offset += length;
        m_sent += length;
        if (connection.offset >= m_body.size())
            socket->disconnectFromHost();
    }
}
