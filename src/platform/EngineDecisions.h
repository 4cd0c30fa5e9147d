// What the user decided about sites and links. Certificate exceptions and the answers to sites'
// permission requests last for this run only and are never written anywhere; the schemes the
// user lets open other programs without asking are kept in a small file.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

class QSslCertificate;

class EngineDecisions {
public:
    // schemesFile: where the always-allowed schemes are kept; empty keeps them for this run.
    explicit EngineDecisions(QString schemesFile = QString());

    // A certificate exception holds for one host and the one certificate chain the user saw.
    static QByteArray chainDigest(const QList<QSslCertificate>& chain);
    void allowCertificate(const QString& host, const QByteArray& chainDigest);
    bool certificateAllowed(const QString& host, const QByteArray& chainDigest) const;

    // The user's answer to an origin ("https://host:port") asking for a feature.
    std::optional<bool> permission(const QString& origin, int feature) const;
    void setPermission(const QString& origin, int feature, bool allowed);

    // Schemes whose links open their programs without asking. Written at once.
    bool schemeAllowed(const QString& scheme) const;
    void allowScheme(const QString& scheme);
    QStringList allowedSchemes() const;

    // A scheme name as RFC 3986 spells one: a letter, then letters, digits, "+", "-" or ".".
    static bool isSchemeName(const QString& text);

private:
    void readSchemes();
    void writeSchemes() const;

    QString m_schemesFile;
    // False when the file exists but could not be read whole: it is then never replaced.
    bool m_schemesFileWritable = true;
    QSet<QString> m_certificates;  // host + "\n" + digest
    QHash<QString, bool> m_permissions;
    QStringList m_schemes;  // in the order allowed
    QSet<QString> m_schemeSet;
};
