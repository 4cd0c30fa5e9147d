#include "browsing/ProxyList.h"

#include "platform/TextLines.h"

#include <QDir>
#include <QHostAddress>
#include <QStringDecoder>
#include <QUrl>

namespace {
constexpr int kRefusedKept = 3;

QString decodeLine(QByteArrayView raw)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(raw);
    if (utf8.hasError())
        return QString::fromLatin1(raw);
    return text;
}

QString shortened(QStringView text)
{
    constexpr qsizetype kShown = 60;
    QString shown = text.size() > kShown ? text.left(kShown).toString() + QStringLiteral("...") : text.toString();
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QChar(0xFFFD);
    return shown;
}

bool allDigits(QStringView text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

// A port as text: decimal digits naming 1 to 65535.
std::optional<quint16> parsePort(QStringView text, QString* problem)
{
    if (text.isEmpty()) {
        *problem = QStringLiteral("there is no port after the colon");
        return std::nullopt;
    }
    if (!allDigits(text)) {
        *problem = QStringLiteral("the port \"%1\" is not a number").arg(shortened(text));
        return std::nullopt;
    }
    // Leading zeros are allowed; more than five digits after them is out of range anyway.
    qsizetype first = 0;
    while (first < text.size() - 1 && text.at(first) == QLatin1Char('0'))
        ++first;
    const QStringView digits = text.mid(first);
    const uint port = digits.size() <= 5 ? digits.toUInt() : 0;
    if (port < 1 || port > 65535) {
        *problem = QStringLiteral("the port %1 is not between 1 and 65535").arg(shortened(text));
        return std::nullopt;
    }
    return quint16(port);
}

// A host name (letters of any script, digits, '-', '_' and dots between labels) or an IPv4
// address.
bool isHostName(QStringView host)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    for (QChar c : host)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('.') && c != QLatin1Char('_'))
            return false;
    if (host.startsWith(QLatin1Char('.')) || host.contains(QStringLiteral("..")))
        return false;
    QUrl url;
    url.setHost(host.toString(), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}
}  // namespace

ProxyParse ParseProxyLine(QStringView text, ProxyPort portRule)
{
    ProxyParse result;
    if (text.size() > ProxyLimits::kMaxLineLength) {
        result.problem = QStringLiteral("the line is %1 characters long").arg(text.size());
        return result;
    }
    const QStringView line = text.trimmed();
    if (line.isEmpty()) {
        result.problem = QStringLiteral("the line is empty");
        return result;
    }
    QStringView host;
    QStringView rest;  // what follows the host: empty, or ":" and the port
    bool ipv6 = false;
    if (line.startsWith(QLatin1Char('['))) {
        const qsizetype close = line.indexOf(QLatin1Char(']'));
        if (close < 0) {
            result.problem = QStringLiteral("the address in brackets has no closing bracket");
            return result;
        }
        host = line.mid(1, close - 1);
        rest = line.mid(close + 1);
        ipv6 = true;
        QHostAddress address;
        if (!address.setAddress(host.toString()) || address.protocol() != QAbstractSocket::IPv6Protocol) {
            result.problem = QStringLiteral("\"%1\" in brackets is not an IPv6 address").arg(shortened(host));
            return result;
        }
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(':'))) {
            result.problem = QStringLiteral("only a colon and a port may follow the address in brackets");
            return result;
        }
    } else {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        host = colon < 0 ? line : line.left(colon);
        rest = colon < 0 ? QStringView() : line.mid(colon);
        if (rest.mid(1).contains(QLatin1Char(':'))) {
            bool hex = true;
            for (QChar c : host)
                hex = hex && (c.isDigit() || QStringLiteral("abcdefABCDEF").contains(c));
            result.problem = hex ? QStringLiteral("an IPv6 address needs brackets, as in [::1]:8080")
                                 : QStringLiteral("\"%1\" is not a host name or an address").arg(shortened(line));
            return result;
        }
        if (host.isEmpty()) {
            result.problem = QStringLiteral("there is no address before the colon");
            return result;
        }
        if (!isHostName(host)) {
            result.problem = QStringLiteral("\"%1\" is not a host name or an address").arg(shortened(host));
            return result;
        }
    }
    quint16 port = ProxyLimits::kDefaultPort;
    if (rest.isEmpty() && portRule == ProxyPort::Required) {
        result.problem = QStringLiteral("there is no colon and port after the address");
        return result;
    }
    if (!rest.isEmpty()) {
        const auto parsed = parsePort(rest.mid(1), &result.problem);
        if (!parsed)
            return result;
        port = *parsed;
    }
    ProxyRoute route;
    route.kind = ProxyRoute::Kind::Server;
    route.host = ipv6 ? QHostAddress(host.toString()).toString() : host.toString();
    route.port = port;
    result.route = route;
    return result;
}

ProxyParse ProxyRouteForSetting(const QString& value)
{
    ProxyParse result;
    if (value.isEmpty()) {
        result.route = ProxyRoute{ProxyRoute::Kind::System, {}, 0};
        return result;
    }
    if (value == QLatin1String(kDirectConnection)) {
        result.route = ProxyRoute{ProxyRoute::Kind::Direct, {}, 0};
        return result;
    }
    return ParseProxyLine(value);
}

ProxyFileRead ParseProxyFile(QByteArrayView bytes, ProxyPort port)
{
    ProxyFileRead result;
    result.status = FileStatus::Ok;
    int number = 0;
    ForEachLine(bytes, [&](QByteArrayView raw) {
        ++number;
        // A line far too long for a proxy is refused before it is decoded.
        const QString text = raw.size() > 4 * ProxyLimits::kMaxLineLength
                                 ? QString::fromLatin1(raw.first(ProxyLimits::kMaxLineLength + 1))
                                 : decodeLine(raw);
        QStringView trimmed = QStringView(text).trimmed();
        // A byte order mark opens a file some editors write.
        while (trimmed.startsWith(QChar(0xFEFF)))
            trimmed = trimmed.mid(1).trimmed();
        if (trimmed.isEmpty())
            return;
        ProxyParse parse = ParseProxyLine(trimmed, port);
        if (!parse.route) {
            ++result.refusedCount;
            if (result.refused.size() < kRefusedKept)
                result.refused.append({number, shortened(trimmed), parse.problem});
            return;
        }
        result.proxies.append({trimmed.toString(), *parse.route});
    });
    return result;
}

ProxyFileRead ReadProxyFile(const QString& path, ProxyPort port)
{
    const FileReadResult file = ReadRegularFile(path, ProxyLimits::kMaxFileBytes);
    if (!file.ok()) {
        ProxyFileRead result;
        result.status = file.status;
        result.error = file.status == FileStatus::TooLarge ? QStringLiteral("it is larger than %1 MB")
                                                                  .arg(ProxyLimits::kMaxFileBytes / (1024 * 1024))
                                                            : file.error;
        return result;
    }
    return ParseProxyFile(file.bytes, port);
}

QString RefusedProxyLinesText(const QString& path, const ProxyFileRead& read)
{
    QString text = QStringLiteral("%1 lines of \"%2\" name no proxy and are left out of the Proxy menu:")
                       .arg(read.refusedCount)
                       .arg(QDir::toNativeSeparators(path));
    if (read.refusedCount == 1)
        text = QStringLiteral("A line of \"%1\" names no proxy and is left out of the Proxy menu:")
                   .arg(QDir::toNativeSeparators(path));
    for (const RefusedProxyLine& line : read.refused)
        text += QStringLiteral("\nline %1, \"%2\": %3.").arg(line.number).arg(line.text, line.problem);
    if (read.refusedCount > read.refused.size())
        text += QStringLiteral("\n...");
    return text;
}

QByteArray SerializeProxyList(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}
