#include "platform/EngineFailedLoad.h"

#include "platform/CertificateErrors.h"
#include "platform/EngineErrorPages.h"
#include "platform/EngineProfile.h"
#include "platform/OfflineFilter.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>

void EngineFailedLoad::showErrorPage(QWebEnginePage* page, const QWebEngineLoadingInfo& info,
                                     CertificateErrors& certificates, const EngineProfile& profile)
{
    const QUrl url = info.url();
    ErrorPages::Page shown;
    if (info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain) {
        shown = certificates.errorPage(url, info.errorCode());
    } else if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
        shown = ErrorPages::serverError(url, info.errorCode());
    } else if (profile.workingOffline() && IsNetworkScheme(url.scheme())) {
        shown = ErrorPages::offline(url);
    } else {
        shown = ErrorPages::unreachable(url, info.errorCode(), info.errorString());
    }
    // The engine's error document of this entry becomes the program's page.
    page->runJavaScript(ErrorPages::replaceDocumentScript(shown), QWebEngineScript::ApplicationWorld);
}
