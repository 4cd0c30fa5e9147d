#include "platform/EngineCharsetReload.h"

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>

void EngineCharsetReload::start(QWebEnginePage* page, const QString& charset)
{
    const QUrl url = page->url();
    // The bytes as the server sent them: a request for the same address, answered from the
    // cache, read as one byte per character.
    static const QString fetch = QStringLiteral(
        "(function() { try { var x = new XMLHttpRequest(); x.open('GET', location.href, false);"
        " x.overrideMimeType('text/plain; charset=x-user-defined'); x.send(null);"
        " if (x.status && x.status !== 200) return null; var t = x.responseText, s = '';"
        " for (var i = 0; i < t.length; i += 4096) {"
        "  var c = []; for (var j = i; j < Math.min(t.length, i + 4096); ++j) c.push(t.charCodeAt(j) & 0xff);"
        "  s += String.fromCharCode.apply(null, c); }"
        " return btoa(s); } catch (e) { return null; } })()");
    QPointer<QWebEnginePage> guard(page);
    page->runJavaScript(fetch, QWebEngineScript::ApplicationWorld, [guard, charset, url](const QVariant& result) {
        if (!guard || guard->url() != url)
            return;
        const QByteArray bytes = QByteArray::fromBase64(result.toString().toLatin1());
        if (result.isNull() || bytes.size() > kMaxRedecodeBytes) {
            guard->settings()->setDefaultTextEncoding(charset);
            guard->triggerAction(QWebEnginePage::ReloadAndBypassCache);
            return;
        }
        guard->setContent(bytes, QStringLiteral("text/html;charset=") + charset, url);
    });
}
