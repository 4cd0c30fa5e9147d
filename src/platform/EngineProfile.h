// The engine's one persistent profile: cookies, cache and site storage kept in the program's
// profile folder, the settings every page starts with, and the engine's start page. The program
// makes one and keeps it for its whole run; every page is made on it and must go before it.
// It also holds what every page shares: the questions pages make the program ask, the common
// dialogs, the shell that opens links for other programs, the user's decisions of this run, and
// the downloads.
#pragma once

#include "platform/EngineControls.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class BrowsingData;
class EngineDecisions;
class EngineProxyRouting;
class EngineDownloads;
class EnginePrompts;
class FileDialogs;
class FlashFilter;
class OfflineFilter;
class RequestInterceptor;
class ScriptDialogChannel;
class QWebEngineProfile;
class ShellOpener;

class EngineProfile : public QObject, public EngineControls {
    Q_OBJECT
public:
    // The engine's own files go into profileFolder + "engine/".
    explicit EngineProfile(const QString& profileFolder, QObject* parent = nullptr);
    ~EngineProfile() override;

    // Where the engine keeps the data of sites for a profile folder, with a trailing slash.
    static QString StorageFolderOf(const QString& profileFolder);

    QWebEngineProfile* profile() const { return m_profile.get(); }
    QString storageFolder() const { return m_storageFolder; }

    // The start page goHome() opens, read each time it is needed ("about:blank" when the
    // source gives nothing).
    void setHomePageSource(std::function<QString()> source) { m_homePage = std::move(source); }
    void setHomePage(const QString& address);
    QString homePage() const;

    // Sites whose certificate failed while this profile ran. The engine keeps an exception a
    // user granted for the rest of the run, so pages of these hosts never count as secure.
    void noteCertificateError(const QString& host) { m_certificateErrors.insert(host.toLower()); }
    bool hadCertificateError(const QString& host) const { return m_certificateErrors.contains(host.toLower()); }

    // Who answers the pages' questions. Without prompts every question is answered no: nothing
    // is signed in, granted, opened or saved.
    void setPrompts(EnginePrompts* prompts);
    EnginePrompts* prompts() const { return m_prompts; }
    // The dialogs of Save As and Find; without them those commands do nothing.
    void setFileDialogs(FileDialogs* dialogs) { m_fileDialogs = dialogs; }
    FileDialogs* fileDialogs() const { return m_fileDialogs; }
    // Opens links of other schemes and finished downloads; without one they stay closed.
    void setShell(ShellOpener* shell);
    ShellOpener* shell() const { return m_shell; }

    EngineDecisions& decisions() const { return *m_decisions; }
    // Where the pages' script dialogs ask without holding the program up.
    ScriptDialogChannel& scriptDialogs() const { return *m_scriptDialogs; }
    EngineDownloads& downloads() const { return *m_downloads; }
    // The process's proxy route, and the cookies, cache and form data kept in this profile.
    EngineProxyRouting& proxyRouting() const { return *m_proxyRouting; }
    BrowsingData& browsingData() const { return *m_browsingData; }

    // The interceptor every request of every page passes: components that refuse requests for
    // the whole program add their filter to it.
    RequestInterceptor& requestInterceptor() const { return *m_requests; }
    // The Flash filter, working offline and the user agent.
    void RegisterFlashFilter() override;
    bool UnregisterFlashFilter() override;
    bool flashFilterRegistered() const override;
    bool workingOffline() const override;
    void setWorkingOffline(bool offline) override;
    void addUserAgentToken(const QString& token) override;
    QString userAgent() const override;

private:
    QString m_storageFolder;
    // The filters go before the interceptor they are listed in.
    std::unique_ptr<RequestInterceptor> m_requests;
    std::unique_ptr<FlashFilter> m_flash;
    std::unique_ptr<OfflineFilter> m_offline;
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::function<QString()> m_homePage;
    QSet<QString> m_certificateErrors;
    EnginePrompts* m_prompts = nullptr;
    FileDialogs* m_fileDialogs = nullptr;
    ShellOpener* m_shell = nullptr;
    std::unique_ptr<EngineDecisions> m_decisions;
    std::unique_ptr<ScriptDialogChannel> m_scriptDialogs;
    // Goes before the profile, whose downloads it follows.
    std::unique_ptr<EngineDownloads> m_downloads;
    // Its probe page goes before the profile as well.
    std::unique_ptr<EngineProxyRouting> m_proxyRouting;
    std::unique_ptr<BrowsingData> m_browsingData;
};
