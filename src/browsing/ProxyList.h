// "proxies.dat": the listed proxy servers, one a line as host, a colon and the port, CR LF text.
// Readers are lenient: blank lines and spaces around a line are passed over, a line without a
// port means port 80, an IPv6 address stands in brackets ("[::1]:8080"), and a file from an older
// system in a Windows code page reads as Latin-1. A line that names no usable proxy is refused
// with its reason, the other lines kept.
#pragma once

#include "platform/ProxyRouting.h"
#include "platform/SafeFile.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ProxyLimits {
// Far longer than any host name (253) with its port: a longer line is no proxy.
inline constexpr qsizetype kMaxLineLength = 1024;
// A proxy list the program wrote is a few hundred bytes; this is room for any list kept by hand.
inline constexpr qint64 kMaxFileBytes = 16LL * 1024 * 1024;
inline constexpr quint16 kDefaultPort = 80;
}  // namespace ProxyLimits

// The value of the Proxy setting that means a direct connection.
inline constexpr const char* kDirectConnection = "CNTDIRECT";

struct ProxyParse {
    std::optional<ProxyRoute> route;  // a Server route when the text names a usable proxy
    QString problem;                  // otherwise why not, in the user's words
};
// Whether a line must give its port: the program's own list and the setting take a line without
// one as port 80; a file of proxies from elsewhere names a port on every line it means.
enum class ProxyPort { DefaultWhenMissing, Required };

// The proxy a line (or a Proxy setting) names.
ProxyParse ParseProxyLine(QStringView text, ProxyPort port = ProxyPort::DefaultWhenMissing);

// The route of the Proxy setting: empty the desktop's setting, "CNTDIRECT" direct, anything else
// the proxy it names (nothing, with the problem, when it names none).
ProxyParse ProxyRouteForSetting(const QString& value);

struct ProxyLine {
    QString text;  // the line without the spaces around it: what the menu shows and the setting holds
    ProxyRoute route;
};

struct RefusedProxyLine {
    int number = 0;  // 1 for the first line of the file
    QString text;    // shortened for a message
    QString problem;
};

struct ProxyFileRead {
    FileStatus status = FileStatus::Missing;
    QString error;
    QList<ProxyLine> proxies;  // in file order
    int refusedCount = 0;
    QList<RefusedProxyLine> refused;  // the first few, for the message
    bool readable() const { return status == FileStatus::Ok || status == FileStatus::Missing; }
};

ProxyFileRead ParseProxyFile(QByteArrayView bytes, ProxyPort port = ProxyPort::DefaultWhenMissing);
ProxyFileRead ReadProxyFile(const QString& path, ProxyPort port = ProxyPort::DefaultWhenMissing);
// The message about the refused lines of a file.
QString RefusedProxyLinesText(const QString& path, const ProxyFileRead& read);

// The text of a list: each line ended by CR LF.
QByteArray SerializeProxyList(const QStringList& lines);
