// What the engine keeps of the user's browsing in its profile: cookies, the cache of downloaded
// files and what it remembers for forms. Each clear answers whether the store was cleared: false
// when there is no store to ask or it refused, never true for work that was not done.
#pragma once

#include <QString>
#include <QStringList>

class QWebEngineProfile;

class BrowsingData {
public:
    virtual ~BrowsingData() = default;
    virtual bool clearCookies() = 0;
    virtual bool clearCache() = 0;
    virtual bool clearFormData() = 0;
};

// The engine profile's stores. Cookies go through the profile's cookie store and the cache
// through the profile's own clearing, both of which finish on the engine's side shortly after;
// what the engine keeps for forms lives in files of its storage folder, which are removed.
class EngineBrowsingData : public BrowsingData {
public:
    EngineBrowsingData(QWebEngineProfile* profile, QString storageFolder);

    bool clearCookies() override;
    bool clearCache() override;
    bool clearFormData() override;

    // The files of the storage folder that hold form entries and saved sign-ins.
    static QStringList formDataFiles();

private:
    QWebEngineProfile* m_profile;
    QString m_storageFolder;
};
