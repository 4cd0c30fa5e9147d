#include "platform/BrowsingData.h"

#include "platform/SafeFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace {
// The engine's storage files read for the sites they name, and how much of them.
constexpr qint64 kMaxScannedFileBytes = 16 * 1024 * 1024;
constexpr qint64 kMaxScannedBytes = 64 * 1024 * 1024;
// A site whose page does not finish clearing in this time is passed over.
constexpr int kSiteTimeoutMs = 10000;

// Empties every storage the page's site has, then says so in the title.
constexpr char kClearScript[] = R"JS(
(async () => {
  try { localStorage.clear(); } catch (e) {}
  try { sessionStorage.clear(); } catch (e) {}
  try {
    if (indexedDB.databases)
      for (const d of await indexedDB.databases())
        await new Promise(done => {
          const r = indexedDB.deleteDatabase(d.name);
          r.onsuccess = r.onerror = r.onblocked = done;
        });
  } catch (e) {}
  try { for (const k of await caches.keys()) await caches.delete(k); } catch (e) {}
  try {
    for (const r of await navigator.serviceWorker.getRegistrations())
      await r.unregister();
  } catch (e) {}
  document.title = 'orvex-site-data-cleared';
})();
)JS";
constexpr char kClearedTitle[] = "orvex-site-data-cleared";

bool isHostByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// "http_127.0.0.1_8080.indexeddb.leveldb" → "http://127.0.0.1:8080"; port 0 is the default one.
QString originOfIndexedDbFolder(const QString& name)
{
    const qsizetype dot = name.indexOf(QLatin1String(".indexeddb"));
    if (dot < 0)
        return QString();
    const QString id = name.left(dot);
    const qsizetype first = id.indexOf(QLatin1Char('_'));
    const qsizetype last = id.lastIndexOf(QLatin1Char('_'));
    if (first <= 0 || last <= first)
        return QString();
    const QString scheme = id.left(first);
    const QString host = id.mid(first + 1, last - first - 1);
    bool ok = false;
    const int port = id.mid(last + 1).toInt(&ok);
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || host.isEmpty() || !ok)
        return QString();
    return scheme + QStringLiteral("://") + host + (port > 0 ? QLatin1Char(':') + QString::number(port) : QString());
}

QStringList originsOnDisk(const QString& storageFolder)
{
    QStringList origins;
    QSet<QString> seen;
    auto add = [&](const QString& origin) {
        if (!origin.isEmpty() && !seen.contains(origin)) {
            seen.insert(origin);
            origins << origin;
        }
    };
    const QDir storage(storageFolder);
    for (const QString& name : QDir(storage.filePath(QStringLiteral("IndexedDB"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        add(originOfIndexedDbFolder(name));
    qint64 budget = kMaxScannedBytes;
    for (const char* folder : {"Local Storage", "Session Storage", "Service Worker/Database", "databases"}) {
        QDirIterator it(storage.filePath(QString::fromLatin1(folder)), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext() && budget > 0) {
            it.next();
            if (it.fileInfo().isSymLink())
                continue;
            const FileReadResult file = ReadRegularFile(it.filePath(), std::min(kMaxScannedFileBytes, budget));
            budget -= file.bytes.size();
            for (const QString& origin : SiteOriginsIn(file.bytes))
                add(origin);
        }
    }
    return origins;
}
}  // namespace

QStringList SiteOriginsIn(const QByteArray& bytes, qsizetype limit)
{
    QStringList origins;
    QSet<QString> seen;
    const qsizetype n = bytes.size();
    for (qsizetype at = bytes.indexOf("://"); at >= 0 && origins.size() < limit; at = bytes.indexOf("://", at + 3)) {
        qsizetype schemeStart;
        if (at >= 5 && bytes.mid(at - 5, 5) == "https")
            schemeStart = at - 5;
        else if (at >= 4 && bytes.mid(at - 4, 4) == "http")
            schemeStart = at - 4;
        else
            continue;
        qsizetype end = at + 3;
        while (end < n && isHostByte(bytes[end]))
            ++end;
        if (end == at + 3)
            continue;
        if (end < n && bytes[end] == ':') {
            qsizetype digits = end + 1;
            while (digits < n && digits - end <= 5 && bytes[digits] >= '0' && bytes[digits] <= '9')
                ++digits;
            if (digits > end + 1)
                end = digits;
        }
        const QString origin = QString::fromLatin1(bytes.mid(schemeStart, end - schemeStart)).toLower();
        if (!seen.contains(origin)) {
            seen.insert(origin);
            origins << origin;
        }
    }
    return origins;
}

// The hidden page that visits each site in turn, from the program's own empty document, and
// empties the site's storages there.
class SiteDataSweep {
public:
    explicit SiteDataSweep(QWebEngineProfile* profile) : m_profile(profile)
    {
        m_timeout.setSingleShot(true);
        m_timeout.setInterval(kSiteTimeoutMs);
        QObject::connect(&m_timeout, &QTimer::timeout, [this] { next(); });
    }

    void add(const QStringList& origins)
    {
        for (const QString& origin : origins)
            if (!m_queued.contains(origin)) {
                m_queued.insert(origin);
                m_queue << origin;
            }
        if (m_current.isEmpty())
            next();
    }
private:
    void next()
    {
        m_timeout.stop();
        if (m_queue.isEmpty()) {
            m_current.clear();
            m_queued.clear();
            return;
        }
        m_current = m_queue.takeFirst();
        if (!m_page) {
            m_page = std::make_unique<QWebEnginePage>(m_profile);
            QObject::connect(m_page.get(), &QWebEnginePage::loadFinished, [this](bool) {
                m_page->runJavaScript(QString::fromLatin1(kClearScript), QWebEngineScript::ApplicationWorld);
            });
            QObject::connect(m_page.get(), &QWebEnginePage::titleChanged, [this](const QString& title) {
                if (title == QLatin1String(kClearedTitle))
                    QTimer::singleShot(0, m_page.get(), [this] { next(); });
            });
        }
        m_timeout.start();
        m_page->setHtml(QStringLiteral("<!DOCTYPE html><title></title>"), QUrl(m_current + QLatin1Char('/')));
    }

    QWebEngineProfile* m_profile;
    std::unique_ptr<QWebEnginePage> m_page;
    QStringList m_queue;
    QSet<QString> m_queued;
    QString m_current;
    QTimer m_timeout;
};

EngineBrowsingData::EngineBrowsingData(QWebEngineProfile* profile, QString storageFolder)
    : m_profile(profile), m_storageFolder(std::move(storageFolder))
{
}

EngineBrowsingData::~EngineBrowsingData() = default;

QString EngineBrowsingData::siteDataMark(const QString& storageFolder)
{
    return QDir::cleanPath(storageFolder + QStringLiteral("/../site-data-cleared"));
}

QStringList EngineBrowsingData::siteDataEntries()
{
    return {QStringLiteral("Local Storage"), QStringLiteral("Session Storage"), QStringLiteral("IndexedDB"),
            QStringLiteral("Service Worker"), QStringLiteral("databases"), QStringLiteral("File System"),
            QStringLiteral("blob_storage"), QStringLiteral("QuotaManager"), QStringLiteral("QuotaManager-journal"),
            QStringLiteral("WebStorage")};
}

bool EngineBrowsingData::RemoveClearedSiteData(const QString& storageFolder)
{
    if (storageFolder.isEmpty())
        return true;
    const QString mark = siteDataMark(storageFolder);
    if (!QFileInfo::exists(mark))
        return true;
    bool removed = true;
    const QDir storage(storageFolder);
    for (const QString& name : siteDataEntries()) {
        const QFileInfo entry(storage.filePath(name));
        // A link is removed, never what it points to.
        if (entry.isSymLink() || entry.isFile())
            removed = QFile::remove(entry.filePath()) && removed;
        else if (entry.isDir())
            removed = QDir(entry.filePath()).removeRecursively() && removed;
    }
    if (removed)
        QFile::remove(mark);
    return removed;
}

bool EngineBrowsingData::clearCookies()
{
    if (!m_profile || !m_profile->cookieStore())
        return false;
    m_profile->cookieStore()->deleteAllCookies();
    // What the sites keep on the disk goes once no engine holds it.
    if (!m_storageFolder.isEmpty() && !WriteFileAtomically(siteDataMark(m_storageFolder), "site data cleared\n").ok())
        return false;
    QStringList origins = m_storageFolder.isEmpty() ? QStringList() : originsOnDisk(m_storageFolder);
    if (m_openAddresses)
        for (const QUrl& address : m_openAddresses()) {
            const QString scheme = address.scheme();
            if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !address.host().isEmpty())
                origins << address.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                            | QUrl::RemoveUserInfo)
                               .toString(QUrl::FullyEncoded);
        }
    if (!origins.isEmpty()) {
        if (!m_sweep)
            m_sweep = std::make_unique<SiteDataSweep>(m_profile);
        m_sweep->add(origins);
    }
    return true;
}

bool EngineBrowsingData::clearCache()
{
    if (!m_profile)
        return false;
    m_profile->clearHttpCache();
    return true;
}

QStringList EngineBrowsingData::formDataFiles()
{
    return {QStringLiteral("Web Data"), QStringLiteral("Web Data-journal"), QStringLiteral("Login Data"),
            QStringLiteral("Login Data-journal")};
}

bool EngineBrowsingData::clearFormData()
{
    if (m_storageFolder.isEmpty())
        return false;
    const QDir folder(m_storageFolder);
    bool cleared = true;
    for (const QString& name : formDataFiles()) {
        const QFileInfo file(folder.filePath(name));
        // Only the engine's own regular files: a link is removed, never what it points to.
        if (!file.exists() && !file.isSymLink())
            continue;
        if (!QFile::remove(file.filePath()))
            cleared = false;
    }
    return cleared;
}
