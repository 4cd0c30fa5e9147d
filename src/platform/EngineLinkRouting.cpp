#include "platform/EngineLinkRouting.h"

#include "platform/CertificateErrors.h"
#include "platform/EngineErrorPages.h"
#include "platform/EngineQuestions.h"
#include "platform/ScriptDialogChannel.h"

#include <QDir>

std::optional<QUrl> EngineLinkRouting::engineUrl(const QString& trimmed)
{
    // An existing file (a relative path from the command line included) opens as a file;
    // anything else without a scheme is a web address, "127.0.0.1:8080/page.html" too.
    const QUrl url = QUrl::fromUserInput(trimmed, QDir::currentPath());
    // A typed link for another program; one letter is a drive, not a scheme.
    if (url.isValid() && url.scheme().size() > 1 && !IsEngineScheme(url.scheme()))
        return std::nullopt;
    return url;
}

void EngineLinkRouting::openWithSystem(EngineQuestions* questions, const QUrl& link)
{
    QMetaObject::invokeMethod(questions, [questions, link] { questions->openWithSystem(link); }, Qt::QueuedConnection);
}

bool EngineLinkRouting::mayLoad(const QUrl& url, CertificateErrors& certificates, EngineQuestions* questions)
{
    if (certificates.takeNavigation(url))
        return false;
    if (!IsEngineScheme(url.scheme())) {
        openWithSystem(questions, url);
        return false;
    }
    // The script dialogs' channel is for requests of the page's script, never a document.
    if (IsScriptDialogScheme(url.scheme()))
        return false;
    return true;
}
