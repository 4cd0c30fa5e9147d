// The program's engine: a Qt WebEngine view and page on the shared profile, its signals turned
// into the events the page window expects.
//
// How the engine's signals map:
// - progress: while a load runs, progressChanged(p, 100) with p from 1 to 100 (Qt's 0 at the
//   start is sent as 1, since 0 means "at rest" to the page window); progressChanged(0, 100)
//   when the load has ended, before downloadComplete and documentComplete.
// - beforeNavigate: each navigation of the top document (not redirects, not reloads); a load
//   the engine starts without asking, such as the empty document of a script's empty pop-up,
//   is announced when it starts. Navigation is never cancelled.
// - navigateComplete: when the top document's address changes (frames inside do not change
//   it), and at the end of a load whose address was not reported yet (about:blank).
// - commandStateChanged(1, forward) and (2, back): at every change of the top document's
//   address and at every load's end, whether or not the value changed, so the page window
//   can re-read the history lists.
// - secureLockIconChanged: -1 until the first load; 0 for an address that is not https, for
//   an error page, and for a host whose certificate failed in this run (the user may have let
//   it through); 6 for an https page loaded without a certificate error. Sent when it changes.
// - new windows: QWebEnginePage::newWindowRequested (createWindow is not overridden, so every
//   request arrives there with its address, geometry and user-gesture flag). The handler's
//   engine takes the new page; its windowSet* events carry the geometry the script asked for.
// - windowSetLeft/Top/Width/Height: from the page's geometry requests (moveTo, resizeTo), only
//   the parts that differ from the window the page now sits in. Qt reports nothing that maps
//   to windowSetResizable or quit.
//
// What the engine leaves to its host, done with the profile's prompts, dialogs and shell:
// - sign-ins, permission requests and links for other programs: EngineQuestions.
// - certificate errors: CertificateErrors, whose page takes the place of the error entry.
// - printing, page setup and the print preview: EnginePrinting.
// - Save As: the profile's common dialogs; Properties: the prompts; Find: a bar below the page
//   (EngineFindBar).
// - another character set: EngineCharsetReload.
// - full screen asked by a page: the page moves into a full-screen window; Esc leaves.
// - a renderer that crashed or was killed: a notice takes the page's place until it loads
//   again (Refresh reloads it). A load running then ends as for any other load.
// - a load that ends on the engine's error page (unreachable, a server error without a page of
//   its own): that page is replaced with the program's, the address stays.
// - script dialogs (alert, confirm, prompt): asked through the prompts for this page alone,
//   its view disabled meanwhile, the program and other pages going on (ScriptDialogBridge);
//   after a few in a row the user may stop the page's further dialogs until it loads a new
//   document. A page that is not shown is answered at once.
// - links of schemes the engine does not show (mailto:, ...), clicked or typed, never load in
//   the page and report no navigation.
#pragma once

#include "platform/Engine.h"
#include "platform/EngineDocumentCommands.h"
#include "platform/EnginePrompts.h"
#include "platform/EngineStartedAhead.h"
#include "platform/EngineSurface.h"
#include "platform/EngineWindowRequests.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CertificateErrors;
class EngineFindBar;
class EngineFullScreen;
class PageLifecycle;
class PageRequestFilter;
class EnginePrinting;
class EngineProfile;
class EngineQuestions;
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;
class QWebEnginePage;
class QWebEngineView;
class ScriptDialogBridge;

class WebEngineView : public Engine {
    Q_OBJECT
public:
    explicit WebEngineView(EngineProfile& profile, QWidget* parent = nullptr);
    ~WebEngineView() override;

    // An engine that starts loading `text` before its page window exists, so that the first
    // page's request leaves while the window is still being built. It keeps what it reports
    // until a page has taken it and navigates to the same text, which then loads nothing anew.
    // nullptr when the text is nothing the engine loads itself (a link for another program).
    // It loads with the download-control mask its page window will give it, and once a proxy
    // change has been taken into use.
    static WebEngineView* startedAhead(EngineProfile& profile, const QString& text, int downloadControl);
    // For an engine started ahead: runs the event loop, without input, until the page's load
    // has ended (loaded or failed) or msecs have passed.
    void waitForLoad(int msecs);

    void navigate(const QString& text) override;
    void goBack() override;
    void goForward() override;
    void goHome() override;
    void refresh() override;
    void refreshBypassingCache() override;
    void stop() override;
    void travel(int offset) override;
    void loadBlank() override;

    QString locationUrl() const override;
    QString locationName() const override;
    bool busy() const override { return m_loading; }
    bool hasDocument() const override { return m_hasDocument; }
    QStringList backTitles() const override;
    QStringList forwardTitles() const override;

    // Pictures, scripts and plug-ins through the page's settings, pictures, videos, sounds,
    // scripts, plug-ins and Java files through the page's request interceptor, and sounds muted.
    void setDownloadControl(int mask) override;
    int downloadControl() const override { return m_downloadControl; }
    // Kept for the page: this engine keeps no entries of web forms to offer.
    void setFormsAutoComplete(bool on) override { m_formsAutoComplete = on; }
    bool formsAutoComplete() const override { return m_formsAutoComplete; }

    void edit(EditCommand command) override;
    void saveAs() override;
    void print(bool withDialog) override;
    void pageSetup() override;
    void printPreview() override;
    void properties() override;
    // Opens the find bar below the page.
    void find() override;
    void activateDocument() override;
    void findText(const QString& text, int flags, FindCallback done) override;
    void runShellScript(const QString& script, ScriptCallback done) override;
    // The find bar below the page, made when first asked for.
    EngineFindBar* findBar();

    // Text size levels 0 to 4 as zoom factors of the view.
    int zoomLevel() const override;
    void setZoomLevel(int level) override;
    // The document's own bytes, fetched again from the engine's cache, shown decoded in the
    // character set; pages too large for that fall back to the default encoding and a reload.
    void reloadWithCharset(const QString& charset) override;
    void setCovered(bool covered) override;
    void setDiscardWhenUnused(bool on) override;
    // The delays before an unused page is frozen and discarded (shorter ones for tests).
    void setUnusedDelays(int freezeMs, int discardMs);

    QWebEngineView* view() const { return m_view; }
    QWebEnginePage* page() const { return m_page; }

    // The lock state of a finished top-level load.
    static int secureLockState(const QUrl& url, bool errorPage, bool certificateFailed);

    // The window the page fills while it is in full screen, or nullptr.
    EngineFullScreen* fullScreenWindow() const { return m_surface->fullScreenWindow(); }
    // The page's renderer stopped and the page shows that, until it loads again.
    bool stopped() const { return m_surface->stopped(); }
    EnginePrinting& printing() const { return *m_printing; }

private:
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void onUrlChanged(const QUrl& url);
    // False for what must not load in the page.
    bool onNavigationRequest(const QUrl& url, int type, bool isMainFrame);
    EnginePrompts::ScriptDialogAnswer onScriptDialog(const EnginePrompts::ScriptDialogRequest& request);
    void onRenderProcessTerminated(int status);
    void showStopped(bool stopped);
    void onNewWindowRequested(QWebEngineNewWindowRequest& request);
    void reportCommandStates();
    void setLockState(int state);

    EngineProfile& m_profile;
    QWebEngineView* m_view = nullptr;
    QWebEnginePage* m_page = nullptr;

    bool m_loading = false;
    bool m_hasDocument = false;
    // A top-level navigation was announced through beforeNavigate and its load has not started.
    bool m_announced = false;
    QString m_lastCompleted;
    // Each report the page makes goes through it.
    EngineStartedAhead m_ahead;
    EngineWindowRequests m_windows;
    // Made with the page.
    std::optional<EngineDocumentCommands> m_document;
    int m_lockState = -1;
    int m_downloadControl = 0;
    // Belongs to the page, which may outlive this engine.
    PageRequestFilter* m_requestFilter = nullptr;
    PageLifecycle* m_lifecycle = nullptr;
    bool m_formsAutoComplete = true;

    // Made with the view.
    std::optional<EngineSurface> m_surface;

    std::unique_ptr<CertificateErrors> m_certificates;
    std::unique_ptr<EngineQuestions> m_questions;
    std::unique_ptr<EnginePrinting> m_printing;

    // Script dialogs: this page's in a row, and the one open now.
    std::unique_ptr<ScriptDialogBridge> m_dialogs;
};
