#include "platform/EngineDecisions.h"

#include "platform/SafeFile.h"
#include "platform/TextLines.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSslCertificate>

namespace {
// One scheme name a line, each at most 64 characters, added one by one by the user: a file of
// a thousand schemes is still far below this.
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
    return m_schemeSet.contains(scheme.toLower());
}

void EngineDecisions::allowScheme(const QString& scheme)
{
    const QString name = scheme.toLower();
    if (!isSchemeName(name) || m_schemeSet.contains(name))
        return;
    m_schemes << name;
    m_schemeSet.insert(name);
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
    const FileReadResult read = ReadRegularFile(m_schemesFile, kMaxSchemesFileBytes);
    if (read.status == FileStatus::Missing)
        return;
    if (!read.ok()) {
        // Written back, the list would lose what could not be read.
        m_schemesFileWritable = false;
        ReportFileProblem(m_schemesFile,
                          QStringLiteral("The list of allowed link types \"%1\" could not be read: %2. It is "
                                         "left as it is, and link types allowed in this run are not saved.")
                              .arg(QDir::toNativeSeparators(m_schemesFile), read.error));
    }
    // Lines end at CR LF, LF or a lone CR; a damaged or foreign line is skipped.
    ForEachLine(read.bytes, [this](QByteArrayView line) {
        const QString name = QString::fromUtf8(line).trimmed().toLower();
        if (isSchemeName(name) && !m_schemeSet.contains(name)) {
            m_schemes << name;
            m_schemeSet.insert(name);
        }
    });
}

void EngineDecisions::writeSchemes() const
{
    if (m_schemesFile.isEmpty() || !m_schemesFileWritable)
        return;
    QByteArray bytes;
    for (const QString& name : m_schemes)
        bytes += name.toUtf8() + "\r\n";
    // The helper makes the folder, keeps the old file on a failure and reports it.
    WriteFileAtomically(m_schemesFile, bytes);
}
