// A small HTTP/1.1 server on 127.0.0.1 for tests: it serves the routes a test registers and
// logs every request it receives. One request per connection (Connection: close). Given a
// certificate and key it speaks HTTPS instead.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

class HttpFixture : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Request {
        QByteArray method;
        QByteArray target;  // as sent: the path and the query
        QByteArray path;    // the target without its query
        Headers headers;
        QByteArray body;
        // The first header of that name (names match without regard to case), or empty.
        QByteArray header(const QByteArray& name) const;
    };

    struct Response {
        int status = 200;
        // Content-Type is text/html in UTF-8 unless given; Content-Length and Connection are
        // always set by the server.
        Headers headers;
        QByteArray body;
    };
    using Handler = std::function<Response(const Request&)>;

    explicit HttpFixture(QObject* parent = nullptr);
    // On another loopback address (127.0.0.2 ...), on the port given or one of the system's.
    HttpFixture(const QHostAddress& address, quint16 port, QObject* parent = nullptr);
    HttpFixture(const QSslCertificate& certificate, const QSslKey& key, QObject* parent = nullptr);
    ~HttpFixture() override;

    bool isListening() const;
    quint16 port() const;
    // http(s)://address:port + path (path starts with "/"); the address is 127.0.0.1 unless given.
    QUrl url(const QString& path) const;

    // Paths are matched without the query; an unknown path answers 404.
    void route(const QString& path, Response response);
    void route(const QString& path, Handler handler);
    // A 200 page of HTML.
    void page(const QString& path, const QString& html);
    // A redirect with the given status and Location.
    void redirect(const QString& path, const QString& location, int status = 302);

    QList<Request> requests() const { return m_log; }
    QStringList requestedPaths() const;
    int hits(const QString& path) const;
    void clearLog() { m_log.clear(); }

    // Requests larger than this are dropped with their connection.
    static constexpr qsizetype kMaxRequestBytes = 1024 * 1024;

signals:
    void requestReceived(const QByteArray& path);

private:
    void start(const QHostAddress& address, quint16 port);
    void accept(QTcpSocket* socket);
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);

    bool m_tls = false;
    QString m_host = QStringLiteral("127.0.0.1");
    std::unique_ptr<QTcpServer> m_server;
    QHash<QString, Handler> m_routes;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Request> m_log;
};
