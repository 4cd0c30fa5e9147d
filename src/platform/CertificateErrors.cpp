#include "platform/CertificateErrors.h"

#include "platform/EngineDecisions.h"
#include "platform/EngineProfile.h"
#include "platform/EnginePrompts.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWidget>

namespace {
// The scheme of the certificate page's link to go on: unknown to the engine, so that only a
// click reaches the page with it.
constexpr const char* kGoOnScheme = "orvex-proceed";
} // namespace

CertificateErrors::CertificateErrors(EngineProfile& profile, QWebEnginePage* page, QWidget* asker)
    : m_profile(profile), m_page(page), m_asker(asker)
{
    connect(page, &QWebEnginePage::certificateError, this, &CertificateErrors::onCertificateError);
}

void CertificateErrors::loadStarted()
{
    m_problems.clear();
    m_goOnToken.clear();
}

bool CertificateErrors::takeNavigation(const QUrl& url)
{
    if (url.scheme() != QLatin1String(kGoOnScheme))
        return false;
    if (!m_goOnToken.isEmpty() && url.path() == m_goOnToken)
        QMetaObject::invokeMethod(this, &CertificateErrors::goOn, Qt::QueuedConnection);
    return true;
}

void CertificateErrors::onCertificateError(const QWebEngineCertificateError& reported)
{
    QWebEngineCertificateError error = reported;
    const QString host = error.url().host();
    m_profile.noteCertificateError(host);
    const QByteArray digest = EngineDecisions::chainDigest(error.certificateChain());
    if (error.isOverridable() && !digest.isEmpty() && m_profile.decisions().certificateAllowed(host, digest)) {
        error.acceptCertificate();
        return;
    }
    m_problems.append({error.url(), digest, ErrorPages::certificateProblem(int(error.type()), error.description()),
                       error.isOverridable() && !digest.isEmpty()});
    error.rejectCertificate();
}

ErrorPages::Page CertificateErrors::errorPage(const QUrl& url, int errorCode)
{
    // The refusal of this address, else one for its host; without either there is nothing the
    // user could accept.
    const Problem* refused = nullptr;
    for (const Problem& problem : m_problems)
        if (problem.url == url || (!refused && problem.url.host() == url.host()))
            refused = &problem;
    m_shown = refused ? *refused : Problem{url, QByteArray(), ErrorPages::certificateProblem(errorCode, QString()), false};
    m_shown.url = url;
    QString link;
    if (m_shown.overridable) {
        const quint64 secret[2] = {QRandomGenerator::system()->generate64(), QRandomGenerator::system()->generate64()};
        m_goOnToken = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(secret), sizeof secret).toHex());
        link = QStringLiteral("%1:%2").arg(QLatin1String(kGoOnScheme), m_goOnToken);
    }
    return ErrorPages::certificate(url, m_shown.text, link);
}

void CertificateErrors::goOn()
{
    EnginePrompts* prompts = m_profile.prompts();
    if (m_goOnToken.isEmpty() || m_askingGoOn || !prompts)
        return;
    const Problem problem = m_shown;
    const QString token = m_goOnToken;
    QPointer<CertificateErrors> self(this);
    m_askingGoOn = true;
    const bool goOn = prompts->askCertificateException(m_asker, problem.url.host(), problem.text);
    // The page went meanwhile, and its question with it.
    if (!self)
        return;
    m_askingGoOn = false;
    // Only for the page still showing that certificate.
    if (!goOn || m_goOnToken != token)
        return;
    m_goOnToken.clear();
    m_profile.decisions().allowCertificate(problem.url.host(), problem.chainDigest);
    if (m_page->url() == problem.url)
        m_page->triggerAction(QWebEnginePage::Reload);
    else
        m_page->load(problem.url);
}
