#include "support/HttpFixture.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

bool hasHeader(const HttpFixture::Headers& headers, const QByteArray& name)
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QByteArray HttpFixture::Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return QByteArray();
}

HttpFixture::HttpFixture(QObject* parent) : QObject(parent), m_server(std::make_unique<QTcpServer>())
{
    start(QHostAddress::LocalHost, 0);
}

HttpFixture::HttpFixture(const QHostAddress& address, quint16 port, QObject* parent)
    : QObject(parent), m_host(address.toString()), m_server(std::make_unique<QTcpServer>())
{
    start(address, port);
}

HttpFixture::HttpFixture(const QSslCertificate& certificate, const QSslKey& key, QObject* parent)
    : QObject(parent), m_tls(true)
{
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificate);
    config.setPrivateKey(key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(config);
    m_server = std::move(server);
    start(QHostAddress::LocalHost, 0);
}

HttpFixture::~HttpFixture()
{
    for (QTcpSocket* socket : m_buffers.keys())
        socket->disconnect(this);
    m_server.reset();
}

void HttpFixture::start(const QHostAddress& address, quint16 port)
{
    // A TLS connection becomes pending only once its handshake is done.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection())
            accept(socket);
    });
    m_server->listen(address, port);
}

bool HttpFixture::isListening() const
{
    return m_server->isListening();
}

quint16 HttpFixture::port() const
{
    return m_server->serverPort();
}

QUrl HttpFixture::url(const QString& path) const
{
    return QUrl(QStringLiteral("%1://%2:%3%4").arg(m_tls ? "https" : "http", m_host).arg(port()).arg(path));
}

void HttpFixture::route(const QString& path, Response response)
{
    m_routes.insert(path, [response](const Request&) { return response; });
}

void HttpFixture::route(const QString& path, Handler handler)
{
    m_routes.insert(path, std::move(handler));
}

void HttpFixture::page(const QString& path, const QString& html)
{
    route(path, Response{200, {}, html.toUtf8()});
}

void HttpFixture::redirect(const QString& path, const QString& location, int status)
{
    route(path, Response{status, {{"Location", location.toUtf8()}}, QByteArray()});
}

QStringList HttpFixture::requestedPaths() const
{
    QStringList paths;
    for (const Request& request : m_log)
        paths << QString::fromUtf8(request.path);
    return paths;
}

int HttpFixture::hits(const QString& path) const
{
    return int(requestedPaths().count(path));
}

void HttpFixture::accept(QTcpSocket* socket)
{
    m_buffers.insert(socket, QByteArray());
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_buffers.remove(socket);
        socket->deleteLater();
    });
    if (socket->bytesAvailable() > 0)
        readFrom(socket);
}

void HttpFixture::readFrom(QTcpSocket* socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    QByteArray& buffer = it.value();
    buffer += socket->readAll();
    if (buffer.size() > kMaxRequestBytes) {
        m_buffers.erase(it);
        socket->abort();
        return;
    }
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;

    Request request;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    const qsizetype query = request.target.indexOf('?');
    request.path = query < 0 ? request.target : request.target.left(query);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    bool lengthOk = true;
    const qsizetype length = request.header("Content-Length").isEmpty() ? 0 : request.header("Content-Length").toLongLong(&lengthOk);
    if (!lengthOk || length < 0) {
        m_buffers.erase(it);
        socket->abort();
        return;
    }
    if (buffer.size() < headEnd + 4 + length)
        return;
    request.body = buffer.mid(headEnd + 4, length);
    // One request per connection: anything after it is not read.
    m_buffers.erase(it);
    socket->disconnect(this, nullptr);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);

    m_log.append(request);
    answer(socket, request);
    emit requestReceived(request.path);
}

void HttpFixture::answer(QTcpSocket* socket, const Request& request)
{
    const auto route = m_routes.constFind(QString::fromUtf8(request.path));
    Response response = route != m_routes.constEnd() ? (*route)(request) : Response{404, {}, "<html><body>Not Found</body></html>"};
    if (!hasHeader(response.headers, "Content-Type"))
        response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));

    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (request.method != "HEAD")
        out += response.body;
    socket->write(out);
    socket->disconnectFromHost();
}
