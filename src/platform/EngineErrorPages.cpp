#include "platform/EngineErrorPages.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineUrlScheme>

namespace {

QString say(const char* text)
{
    return QCoreApplication::translate("ErrorPages", text);
}

const char* const kStyle =
    "body{font-family:sans-serif;margin:40px auto;max-width:640px;color:#222;background:#fff;line-height:1.4}"
    "h1{font-size:20px;margin-bottom:8px}.address{color:#555;word-break:break-all}"
    ".problem{font-size:15px;margin:16px 0}.detail{color:#777;font-size:12px}"
    ".go-on{display:inline-block;margin-top:24px;padding:8px 12px;border:1px solid #a33;color:#a33;"
    "text-decoration:none;width:360px}";

} // namespace

bool IsEngineScheme(const QString& scheme)
{
    static const QSet<QString> engine{"http", "https", "file", "data", "about", "blob", "javascript", "filesystem",
                                      "ws", "wss", "view-source", "chrome", "chrome-error", "devtools", "qrc"};
    const QString name = scheme.toLower();
    if (name.isEmpty() || engine.contains(name))
        return true;
    // Schemes the program registers with the engine are the engine's too.
    return !QWebEngineUrlScheme::schemeByName(name.toLatin1()).name().isEmpty();
}

QString SiteName(const QUrl& url)
{
    return url.port() >= 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
}

namespace ErrorPages {

QString networkProblem(int errorCode)
{
    switch (errorCode) {
    case -105:  // NAME_NOT_RESOLVED
    case -137:  // NAME_RESOLUTION_FAILED
        return say("The server's name could not be found.");
    case -102:  // CONNECTION_REFUSED
        return say("The server refused the connection.");
    case -7:    // TIMED_OUT
    case -118:  // CONNECTION_TIMED_OUT
        return say("The server took too long to answer.");
    case -100:  // CONNECTION_CLOSED
    case -101:  // CONNECTION_RESET
    case -324:  // EMPTY_RESPONSE
        return say("The connection was closed before the page arrived.");
    case -104:  // CONNECTION_FAILED
    case -109:  // ADDRESS_UNREACHABLE
        return say("The server could not be reached.");
    case -106:  // INTERNET_DISCONNECTED
        return say("This computer is not connected to a network.");
    case -130:  // PROXY_CONNECTION_FAILED
    case -111:  // TUNNEL_CONNECTION_FAILED
        return say("The proxy server could not be reached.");
    case -6:    // FILE_NOT_FOUND
        return say("The file could not be found.");
    case -10:   // ACCESS_DENIED
        return say("The file may not be read.");
    case -20:   // BLOCKED_BY_CLIENT
    case -27:   // BLOCKED_BY_RESPONSE
        return say("The page was blocked.");
    case -300:  // INVALID_URL
    case -301:  // DISALLOWED_URL_SCHEME
    case -302:  // UNKNOWN_URL_SCHEME
        return say("The address is not valid.");
    case -310:  // TOO_MANY_REDIRECTS
        return say("The server sends the page on to other addresses without end.");
    case -312:  // UNSAFE_PORT
        return say("The address uses a port that is blocked for safety.");
    case -107:  // SSL_PROTOCOL_ERROR
    case -113:  // SSL_VERSION_OR_CIPHER_MISMATCH
        return say("A secure connection to the server could not be made.");
    case -320:  // INVALID_RESPONSE
        return say("The server's answer could not be understood.");
    default:
        return say("The page could not be loaded.");
    }
}

QString httpProblem(int status)
{
    switch (status) {
    case 401:
        return say("The page needs a sign-in that was not given (HTTP 401).");
    case 403:
        return say("The server refuses to show this page (HTTP 403).");
    case 404:
    case 410:
        return say("The server has no page at this address (HTTP %1).").arg(status);
    default:
        if (status >= 500)
            return say("The server could not answer the request (HTTP %1).").arg(status);
        return say("The server answered with an error (HTTP %1).").arg(status);
    }
}

QString certificateProblem(int type, const QString& engineDescription)
{
    switch (type) {
    case QWebEngineCertificateError::CertificateAuthorityInvalid:
        return say("it was not issued by an authority this computer trusts; it may have been made by the site itself.");
    case QWebEngineCertificateError::CertificateCommonNameInvalid:
        return say("it was issued for a different site's address.");
    case QWebEngineCertificateError::CertificateDateInvalid:
        return say("it has expired or is not valid yet.");
    case QWebEngineCertificateError::CertificateRevoked:
        return say("its issuer has revoked it.");
    case QWebEngineCertificateError::CertificateWeakSignatureAlgorithm:
    case QWebEngineCertificateError::CertificateWeakKey:
        return say("its encryption is too weak.");
    default:
        return engineDescription.isEmpty() ? say("it is not valid.") : engineDescription;
    }
}

Page unreachable(const QUrl& address, int errorCode, const QString& engineText)
{
    Page page;
    page.title = say("The page cannot be displayed");
    page.heading = page.title;
    page.address = address;
    page.problem = networkProblem(errorCode);
    page.detail = engineText.isEmpty() ? QString() : say("Error: %1").arg(engineText);
    page.advice = say("Check that the address is typed correctly, then press Refresh to try again.");
    return page;
}

Page serverError(const QUrl& address, int status)
{
    Page page;
    page.title = say("The page cannot be displayed");
    page.heading = page.title;
    page.address = address;
    page.problem = httpProblem(status);
    page.advice = say("Press Refresh to try again later.");
    return page;
}

Page certificate(const QUrl& address, const QString& problem, const QString& goOnLink)
{
    Page page;
    page.title = say("Certificate error");
    page.heading = say("There is a problem with this site's security certificate");
    page.address = address;
    page.problem = say("The connection was refused because the certificate of %1 cannot be trusted: %2")
                       .arg(address.host(), problem);
    page.advice = say("Someone may be pretending to be this site or reading what you send to it. "
                      "The safe choice is to close this page.");
    page.goOnLink = goOnLink;
    page.goOnHost = address.host();
    return page;
}

Page offline(const QUrl& address)
{
    Page page;
    page.title = say("Working offline");
    page.heading = say("This page is not available offline");
    page.address = address;
    page.problem = say("Orvex Browser is working offline: it does not connect to the Internet.");
    page.advice = say("To go online, click Work Offline in the File menu or double-click the offline picture "
                      "in the status bar, then press Refresh.");
    return page;
}

QString html(const Page& page)
{
    const auto e = [](const QString& text) { return text.toHtmlEscaped(); };
    // Attributes in double quotes, which the escaping covers.
    QString out = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title><style>%2</style>"
                                 "</head><body><h1>%3</h1><p class=\"address\">%4</p><p class=\"problem\">%5</p>")
                      .arg(e(page.title), QString::fromLatin1(kStyle), e(page.heading),
                           e(page.address.toDisplayString()), e(page.problem));
    if (!page.advice.isEmpty())
        out += QStringLiteral("<p>%1</p>").arg(e(page.advice));
    if (!page.goOnLink.isEmpty())
        out += QStringLiteral("<a id=\"goOn\" class=\"go-on\" href=\"%1\">%2</a>")
                   .arg(e(page.goOnLink), e(say("Go on to %1 (not recommended)").arg(page.goOnHost)));
    if (!page.detail.isEmpty())
        out += QStringLiteral("<p class=\"detail\">%1</p>").arg(e(page.detail));
    return out + QStringLiteral("</body></html>");
}

QString replaceDocumentScript(const Page& page)
{
    // The document as a string literal of the script: JSON's quoting is the script's. Only the
    // engine's error document is replaced: a page that came meanwhile stays as it is.
    const QByteArray literal = QJsonDocument(QJsonArray{html(page)}).toJson(QJsonDocument::Compact);
    return QStringLiteral("(function(){ if (location.protocol !== 'chrome-error:') return; var d = %1[0];"
                          " document.open(); document.write(d); document.close(); })()")
        .arg(QString::fromUtf8(literal));
}

} // namespace ErrorPages

StoppedNotice::StoppedNotice(QWidget* parent) : QWidget(parent)
{
    setObjectName("pnlStopped");
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto* heading = new QLabel(say("This page stopped working"), this);
    heading->setObjectName("lblStopped");
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    auto* text = new QLabel(say("The program that shows it ended unexpectedly. Press Refresh to load the page again."), this);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto* refresh = new QPushButton(say("&Refresh"), this);
    refresh->setObjectName("btnRefresh");
    connect(refresh, &QPushButton::clicked, this, &StoppedNotice::refreshClicked);
    layout->addWidget(refresh, 0, Qt::AlignHCenter);
    layout->addStretch(2);
}
