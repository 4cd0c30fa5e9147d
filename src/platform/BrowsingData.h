// What the engine keeps of the user's browsing in its profile: cookies with the other data sites
// keep (local and session storage, IndexedDB, service workers, cache storage), the cache of
// downloaded files and what it remembers for forms. Each clear answers whether the store was
// cleared: false when there is no store to ask or it refused, never true for work that was not
// done.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QWebEngineProfile;
class SiteDataSweep;

class BrowsingData {
public:
    virtual ~BrowsingData() = default;
    // The cookies and the other data sites keep.
    virtual bool clearCookies() = 0;
    virtual bool clearCache() = 0;
    virtual bool clearFormData() = 0;

    // The addresses of the pages open now, whose sites' data is cleared at once as well.
    void setOpenAddresses(std::function<QList<QUrl>()> source) { m_openAddresses = std::move(source); }

protected:
    std::function<QList<QUrl>()> m_openAddresses;
};

// The sites ("scheme://host[:port]") named in bytes of the engine's storage files, each once, in
// the order first named; at most `limit`. Linear in the bytes.
QStringList SiteOriginsIn(const QByteArray& bytes, qsizetype limit = 1000);

// The engine profile's stores. Cookies go through the profile's cookie store and the cache
// through the profile's own clearing, both of which finish on the engine's side shortly after;
// what the engine keeps for forms lives in files of its storage folder, which are removed.
//
// The engine gives no way to remove the other site data at once. It is cleared in two steps:
// at once, a hidden page takes the place of each site the storage folder and the open pages
// name, without a request, and empties its storages; and the folders holding it all are
// removed the next time no engine runs (as the program ends, or as it starts after an end
// that did not get that far), so that nothing of it stays on the disk.
class EngineBrowsingData : public BrowsingData {
public:
    EngineBrowsingData(QWebEngineProfile* profile, QString storageFolder);
    ~EngineBrowsingData() override;

    bool clearCookies() override;
    bool clearCache() override;
    bool clearFormData() override;

    // The files of the storage folder that hold form entries and saved sign-ins.
    static QStringList formDataFiles();
    // The files and folders of the storage folder that hold the site data.
    static QStringList siteDataEntries();
    // The mark the removal of site data is waiting for no engine to run.
    static QString siteDataMark(const QString& storageFolder);
    // Removes the site data of the storage folder when it was cleared; only while no engine
    // runs on it. False when some of it could not be removed (the mark stays).
    static bool RemoveClearedSiteData(const QString& storageFolder);

private:
    QWebEngineProfile* m_profile;
    QString m_storageFolder;
    std::unique_ptr<SiteDataSweep> m_sweep;
};
