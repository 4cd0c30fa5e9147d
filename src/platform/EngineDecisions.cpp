#include "platform/EngineDecisions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSslCertificate>

namespace {
// A file of one scheme a line is small; anything much larger is not one.
constexpr qint64 kMaxSchemesFileBytes = 64 * 1024;
}

EngineDecisions::EngineDecisions(QString schemesFile) : m_schemesFile(std::move(schemesFile))
{
    readSchemes();
}

QByteArray EngineDecisions::chainDigest(const QList<QSslCertificate>& chain)
{
    // No chain to name: no exception can be made for it.
    if (chain.isEmpty())
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QSslCertificate& certificate : chain)
        hash.addData(certificate.toDer());
    return hash.result().toHex();
}

void EngineDecisions::allowCertificate(const QString& host, const QByteArray& chainDigest)
{
    if (chainDigest.isEmpty())
        return;
    m_certificates.insert(host.toLower() + '\n' + QString::fromLatin1(chainDigest));
}

bool EngineDecisions::certificateAllowed(const QString& host, const QByteArray& chainDigest) const
{
    return m_certificates.contains(host.toLower() + '\n' + QString::fromLatin1(chainDigest));
}

std::optional<bool> EngineDecisions::permission(const QString& origin, int feature) const
{
    const auto it = m_permissions.constFind(origin.toLower() + '\n' + QString::number(feature));
    if (it == m_permissions.constEnd())
        return std::nullopt;
    return it.value();
}

void EngineDecisions::setPermission(const QString& origin, int feature, bool allowed)
{
    m_permissions.insert(origin.toLower() + '\n' + QString::number(feature), allowed);
}

bool EngineDecisions::isSchemeName(const QString& text)
{
    if (text.isEmpty() || text.size() > 64 || !(text[0].isLetter() && text[0].unicode() < 128))
        return false;
    for (QChar c : text)
        if (c.unicode() >= 128 || !(c.isLetterOrNumber() || c == '+' || c == '-' || c == '.'))
            return false;
    return true;
}

bool EngineDecisions::schemeAllowed(const QString& scheme) const
{
    return m_schemes.contains(scheme.toLower());
}

void EngineDecisions::allowScheme(const QString& scheme)
{
    const QString name = scheme.toLower();
    if (!isSchemeName(name) || m_schemes.contains(name))
        return;
    m_schemes << name;
    writeSchemes();
}

QStringList EngineDecisions::allowedSchemes() const
{
    return m_schemes;
}

void EngineDecisions::readSchemes()
{
    if (m_schemesFile.isEmpty())
        return;
    QFile file(m_schemesFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A damaged or foreign line is skipped.
    for (const QByteArray& line : file.read(kMaxSchemesFileBytes).split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed().toLower();
        if (isSchemeName(name) && !m_schemes.contains(name))
            m_schemes << name;
    }
}

void EngineDecisions::writeSchemes() const
{
    if (m_schemesFile.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_schemesFile).absolutePath());
    QSaveFile file(m_schemesFile);
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (const QString& name : m_schemes)
        file.write(name.toUtf8() + "\r\n");
    file.commit();
}
