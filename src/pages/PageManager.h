// The page manager: creates the page windows, opens texts in them, switches between them, and
// runs the commands that act on the active page. Its parts arrange the pages, close several at a
// time, and keep the tab menu and the Back and Forward menus.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class CommandTable;
class Engine;
class EngineFactory;
class FileDialogs;
class MainWindowView;
class Prompts;
class QMdiArea;
class QMenu;
class TabStrip;
class TfrmPage;
class TTabButton;
struct NewWindowRequest;
class AutoRefresh;
class PageArrangement;
class PageCloser;
class QAction;
class TabMenu;
class TravelMenus;

class PageManager : public QObject {
    Q_OBJECT
public:
    PageManager(MainWindowView& view, QMdiArea* area, TabStrip* tabs, EngineFactory& engines, Prompts& prompts,
                FileDialogs& dialogs, QObject* parent = nullptr);
    ~PageManager() override;

    TfrmPage* CreatePage(bool forNewWindow, bool mayComeToFront);
    // Where a text to open comes from. What the user did not do right now (the command line, a
    // later start, the saved pages) never runs a script address: it opens nothing and the
    // status bar says so.
    enum class TextSource { User, CommandLine, HandOver, Restore };
    // Opens a text handed over by the command line or a later start, an Internet shortcut file
    // included, as a new page. With `whenShown` the page gets its tab, its address and the
    // address as its title at once, and loads when it is next activated or tiled; one that is
    // in front already is the caller's to load (TfrmPage::NavigateWhenShown, LoadIfWaiting).
    void OpenText(const QString& text, TextSource source = TextSource::User, bool whenShown = false);
    // What the page that OpenText opens for `text` navigates to at once; nothing when the text
    // opens no page of its own straight away (an Internet shortcut to read, a refused script).
    static std::optional<QString> AddressOpenedAtOnce(const QString& text, TextSource source);
    // The address an Internet-shortcut file holds; empty, with the user told why, when it
    // cannot be read (a FIFO, a folder, a link to a device, a loop, binary, too large).
    QString AddressOfShortcut(const QString& path);
    void OpenHomePage(bool mayComeToFront);
    // The Open All commands: each address in a new page of its own, in their order, each loading
    // at once, in front or behind as CreatePage decides. A script address opens nothing (it runs
    // only from its own link); the count of those left out is returned.
    int OpenAll(const QStringList& addresses, bool mayComeToFront);
    // Opens an address picked from a menu: in the active page, or in a new one when there is
    // no page or Shift is held.
    void OpenMenuItemURL(const QString& url);
    // The keyboard modifiers held right now; tests replace the source.
    void setModifierSource(std::function<Qt::KeyboardModifiers()> source) { m_modifiers = std::move(source); }
    Qt::KeyboardModifiers heldModifiers() const { return m_modifiers(); }

    // The pages in z-order, the active one first.
    QList<TfrmPage*> pagesInZOrder() const;
    // The pages in the order of their tabs: the order they were made in.
    QList<TfrmPage*> pagesInTabOrder() const;
    TfrmPage* activePage() const;
    int pageCount() const;
    TfrmPage* pageOfTab(TTabButton* tab) const;

    // Reads the settings the page manager follows (part of the main window's settings load).
    void LoadSettings();
    void registerCommands(CommandTable& commands);
    void connectTabStrip();

    MainWindowView& view() const { return m_view; }
    TabStrip* tabStrip() const { return m_tabs; }
    QMdiArea* mdiArea() const { return m_area; }
    PageArrangement& arrangement() const { return *m_arrangement; }
    PageCloser& closer() const { return *m_closer; }
    TabMenu& tabMenu() const { return *m_tabMenu; }
    TravelMenus& travelMenus() const { return *m_travel; }
    // The menus of its parts, by the names the menus and bars know them by.
    QMenu* mBack() const;
    QMenu* mForward() const;
    QMenu* tbxTabMenu() const;
    TfrmPage* tabMenuTarget() const;

    bool bulkClose() const { return m_bulkClose; }
    void setBulkClose(bool on) { m_bulkClose = on; }
    TfrmPage* lastActivated() const { return m_lastActivated; }
    void setLastActivated(TfrmPage* page) { m_lastActivated = page; }
    bool openMax() const { return m_openMax; }
    // OpenMax in memory and in the settings.
    void setOpenMax(bool on);
    // OpenMax for this run only, without writing the setting.
    void setOpenMaxForThisRun(bool on) { m_openMax = on; }
    bool popupForeground() const { return m_popupForeground; }
    bool stopAutoPopup() const { return m_stopAutoPopup; }
    void setPopupForeground(bool on) { m_popupForeground = on; }
    void setStopAutoPopup(bool on) { m_stopAutoPopup = on; }
    // Decides the new windows the pages' engines ask for (the pop-up blocker); without one every
    // request is refused.
    using NewWindowHandler = std::function<Engine*(TfrmPage* page, const NewWindowRequest& request)>;
    void setNewWindowHandler(NewWindowHandler handler) { m_newWindow = std::move(handler); }
    int downloadControlFlags() const { return m_downloadControl; }
    void setDownloadControlFlags(int mask);
    bool formsAutoComplete() const { return m_formsAutoComplete; }
    // Pages unused in the background for long are frozen and discarded as the engine recommends.
    void setDiscardUnusedPages(bool on);
    bool discardUnusedPages() const { return m_discardUnusedPages; }
    // Forms auto-complete for every open page and the pages made from now on.
    void setFormsAutoComplete(bool on);

    void showNoPageState();
    // Closes the page as a posted close: later, from the event loop.
    void postClose(TfrmPage* page);

    AutoRefresh* autoRefresh() const { return m_autoRefresh; }

    // Commands.
    void actNewExecute();
    void actNewBlankExecute();
    void actNewCurrentExecute();
    void actNewHomepageExecute();
    void actNewClipboardExecute();
    void actOpenExecute();
    void actHomeExecute();
    void actPreviousPageExecute();
    void actNextPageExecute();

    // Called by a page as it goes away.
    void pageDestroyed(TfrmPage* page);

signals:
    void textOpened(const QString& text);
    void pageCreated(TfrmPage* page);
    void pageCountChanged();
    // The open pages or their addresses changed: the saved page list follows.
    void pageListChanged();
    // A page is closing with this title and address.
    void pageClosing(const QString& title, const QString& address);
    // Several pages have closed at once: the recent pages are saved and their menu rebuilt.
    void severalPagesClosed();

private:
    void onSubWindowActivated();
    void tabClicked(TTabButton* tab, Qt::KeyboardModifiers modifiers);
    void registerDocumentCommands(CommandTable& commands);
    // The saved page list follows a page given an address before its load ends (or while it
    // waits to be shown), once the pages opened together are all made.
    void listChangedSoon();
    void focusNewPage();
    TfrmPage* switchBy(int step);
    // True, with the status bar saying so, for a script address from outside.
    bool refusedScript(const QString& address, TextSource source);

    MainWindowView& m_view;
    QMdiArea* m_area;
    TabStrip* m_tabs;
    EngineFactory& m_engines;
    Prompts& m_prompts;
    FileDialogs& m_dialogs;
    std::unique_ptr<PageArrangement> m_arrangement;
    PageCloser* m_closer;
    TabMenu* m_tabMenu;
    TravelMenus* m_travel;
    CommandTable* m_commands = nullptr;

    bool m_bulkClose = false;
    TfrmPage* m_lastActivated = nullptr;
    bool m_openMax = true;
    bool m_popupForeground = true;
    int m_defaultNewPage = 1;
    bool m_mClickClose = true;
    bool m_ldbClickClose = true;
    bool m_stopAutoPopup = true;
    bool m_formsAutoComplete = true;
    bool m_discardUnusedPages = false;
    int m_downloadControl = 0;
    bool m_creatingBehind = false;
    bool m_listChangePosted = false;
    std::function<Qt::KeyboardModifiers()> m_modifiers;
    NewWindowHandler m_newWindow;
    AutoRefresh* m_autoRefresh = nullptr;
};
