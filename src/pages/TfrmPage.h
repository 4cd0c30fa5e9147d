// A page window: one engine showing one web page, a sub-window of the main window's page area.
// It keeps the page's state and turns the engine's events into updates of its tab and, while it
// is the active page, of the main window.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <QStringList>

class Engine;
class PageManager;
class QTimer;
class TTabButton;

class TfrmPage : public QMdiSubWindow {
    Q_OBJECT
public:
    TfrmPage(PageManager& manager, Engine* engine, QWidget* parent = nullptr);
    ~TfrmPage() override;

    Engine* WB() const { return m_wb; }
    TTabButton* tab() const { return m_tab; }

    void NavigatePage(const QString& text);
    // Takes the address without navigating: the tab shows it as the title, "pages.dat" and the
    // recent pages list it, and the engine loads it when the page is next activated or tiled,
    // so that a page made behind the others starts no renderer until it is looked at. A page
    // already in front is the caller's to load (LoadIfWaiting).
    void NavigateWhenShown(const QString& text);
    // Starts the navigation a page shown for the first time still waits for.
    void LoadIfWaiting();
    bool waitingForShow() const { return m_waitingForShow; }
    void SetPageAddress(const QString& address);
    void SetPageIcon(int index);
    void MaximizePage();
    void UnmaximizePage();
    void SaveNormalBounds();
    void SetPageClosing(bool closing) { m_closing = closing; }
    bool IsPageClosing() const;
    // The page's own closing flag, without the bulk-close flag of the page manager.
    bool closingFlag() const { return m_closing; }
    // The page has run its close and waits to be released.
    bool isClosed() const { return m_closed; }
    // Activation of this page as the main window's active one.
    void FormActivate();
    void bringToFront();

    // The window commands of the page's own system menu.
    enum class SysCommand { Maximize, Minimize, Restore };
    void WMSysCommand(SysCommand command);

    QString address() const { return m_address; }
    QString caption() const { return windowTitle(); }
    QString statusText() const { return m_statusText; }
    int progressPercent() const { return m_progressPercent; }
    int iconIndex() const { return m_iconIndex; }
    int lockState() const { return m_lockState; }
    bool maximised() const { return m_maximised; }
    bool canGoBack() const { return m_canGoBack; }
    bool canGoForward() const { return m_canGoForward; }
    const QStringList& backList() const { return m_backList; }
    const QStringList& forwardList() const { return m_forwardList; }
    bool forNewWindow() const { return m_forNewWindow; }
    bool hiddenPlacement() const { return m_hiddenPlacement; }
    bool scriptPlaced() const { return m_scriptPlaced; }
    QRect savedBounds() const { return m_saved; }
    QTimer* tmrRefresh() const { return m_refresh; }
    QStringList& highlightedKeywords() { return m_highlighted; }

    void setForNewWindow(bool on) { m_forNewWindow = on; }
    void setHiddenPlacement(bool on) { m_hiddenPlacement = on; }
    void setSavedBounds(const QRect& r) { m_saved = r; }

    // Handed the page's text as the engine delivers it; public so that tests drive them too.
    void WBTitleChange(const QString& text);
    // The page's own icon in its window's title bar; the document picture while it has none.
    void WBIconChange(const QIcon& icon);
    void WBStatusTextChange(const QString& text);
    void WBProgressChange(int progress, int maximum);
    void WBCommandStateChange(int command, bool enabled);
    void WBDocumentComplete();
    void WBNavigateComplete2(const QString& address);
    void WBBeforeNavigate2(const QString& address);
    void WBSetSecureLockIcon(int state);
    void WBWindowSetLeft(int x);
    void WBWindowSetTop(int y);
    void WBWindowSetWidth(int w);
    void WBWindowSetHeight(int h);
    void WBWindowSetResizable(bool resizable);
    void WBCloseQuery();
    void WBDownloadBegin();

signals:
    void pageClosed(TfrmPage* page);
    // A navigation ended: the page's address is its new one.
    void navigationCompleted();
    // The page was given an address to load, now or when it is shown.
    void addressTaken();
    // The page starts closing, shown with this title and address.
    void closing(const QString& title, const QString& address);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormClose();
    // A script request to place the window: the common rules before the value is applied.
    bool scriptPlacementStarts();
    bool isActive() const;
    void setFramed(bool framed);
    void rebuildMenusIfActive(int command);

    PageManager& m_manager;
    Engine* m_wb = nullptr;
    QWidget* m_pnlWB = nullptr;
    TTabButton* m_tab = nullptr;
    QTimer* m_refresh = nullptr;

    QStringList m_backList;
    QStringList m_forwardList;
    QStringList m_highlighted;
    bool m_closing = false;
    int m_progressPercent = 0;
    int m_iconIndex = 9;
    int m_lockState = -1;
    QString m_statusText;
    QRect m_saved;
    bool m_maximised = false;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    QString m_address = QStringLiteral("about:blank");
    bool m_forNewWindow = false;
    bool m_hiddenPlacement = false;
    bool m_scriptPlaced = false;
    bool m_closed = false;
    bool m_waitingForShow = false;
    QString m_waitingText;
};

// The tab image for a progress report: 9 at rest, 1 to 8 by eighths, 0 without a figure.
int ProgressIconIndex(int progress, int maximum);
// The progress in percent, 0 without a maximum.
int ProgressPercent(int progress, int maximum);
