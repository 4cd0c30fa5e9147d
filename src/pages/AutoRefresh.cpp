/*
 * Gives each page a repeating reload through the timer the page itself owns; this class keeps no
 * list of intervals. The constructor subscribes to page creation, so a page's timer is wired
 * before a command starts it. A command carries its interval in its row's tag and passes it
 * through one of the three execute methods to SetRefreshInterval, which starts or stops the timer.
 * The check marks are read back from the timers, so they cannot drift from what the pages really
 * do. registerCommands must run before the menus are used, as it fills them.
 */
#include "pages/AutoRefresh.h"

#include "app/FillMenu.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"

#include <QActionGroup>
#include <QMenu>
#include <QTimer>

namespace {
// name, caption, hint, shortcut, image, tag (the interval in ms, 0 off), group, auto-check
const CommandRow kRows[] = {
    {"actDummyAR", "Auto Refresh", "", "", "", 0, 0, false},

    {"actARDisable", "Disabled", "Stop refreshing the current page", "", "", 0, 0, true},
    {"actAR10S", "Every 10 Seconds", "Refresh the current page every 10 seconds", "", "", 10000, 0, true},
    {"actAR30S", "Every 30 Seconds", "Refresh the current page every 30 seconds", "", "", 30000, 0, true},
    {"actAR1M", "Every Minute", "Refresh the current page every minute", "", "", 60000, 0, true},
    {"actAR2M", "Every 2 Minutes", "Refresh the current page every 2 minutes", "", "", 120000, 0, true},
    {"actAR5M", "Every 5 Minutes", "Refresh the current page every 5 minutes", "", "", 300000, 0, true},
    {"actAR10M", "Every 10 Minutes", "Refresh the current page every 10 minutes", "", "", 600000, 0, true},
    {"actAR15M", "Every 15 Minutes", "Refresh the current page every 15 minutes", "", "", 900000, 0, true},

    {"actARADisabled", "Disabled", "Stop refreshing every page", "", "", 0, 0, false},
    {"actARA10S", "Every 10 Seconds", "Refresh every page every 10 seconds", "", "", 10000, 0, false},
    {"actARA30S", "Every 30 Seconds", "Refresh every page every 30 seconds", "", "", 30000, 0, false},
    {"actARA1M", "Every Minute", "Refresh every page every minute", "", "", 60000, 0, false},
    {"actARA2M", "Every 2 Minutes", "Refresh every page every 2 minutes", "", "", 120000, 0, false},
    {"actARA5M", "Every 5 Minutes", "Refresh every page every 5 minutes", "", "", 300000, 0, false},
    {"actARA10M", "Every 10 Minutes", "Refresh every page every 10 minutes", "", "", 600000, 0, false},
    {"actARA15M", "Every 15 Minutes", "Refresh every page every 15 minutes", "", "", 900000, 0, false},

    {"actCARDisable", "Disabled", "Stop refreshing this page", "", "", 0, 0, true},
    {"actCAR10S", "Every 10 Seconds", "Refresh this page every 10 seconds", "", "", 10000, 0, true},
    {"actCAR30S", "Every 30 Seconds", "Refresh this page every 30 seconds", "", "", 30000, 0, true},
    {"actCAR1M", "Every Minute", "Refresh this page every minute", "", "", 60000, 0, true},
    {"actCAR2M", "Every 2 Minutes", "Refresh this page every 2 minutes", "", "", 120000, 0, true},
    {"actCAR5M", "Every 5 Minutes", "Refresh this page every 5 minutes", "", "", 300000, 0, true},
    {"actCAR10M", "Every 10 Minutes", "Refresh this page every 10 minutes", "", "", 600000, 0, true},
    {"actCAR15M", "Every 15 Minutes", "Refresh this page every 15 minutes", "", "", 900000, 0, true},
};

// Each family in its menu order: "Disabled", a separator (null), the seven intervals.
const char* const kCurrent[] = {"actARDisable", nullptr, "actAR10S", "actAR30S", "actAR1M", "actAR2M",
                                "actAR5M", "actAR10M", "actAR15M"};
// Must keep the order and length of the other two families, because registerCommands walks all
// three with one index. The names have to match kRows exactly: here the first is actARADisabled,
// while the other families end in Disable.
const char* const kAll[] = {"actARADisabled", nullptr, "actARA10S", "actARA30S", "actARA1M", "actARA2M",
                            "actARA5M", "actARA10M", "actARA15M"};
const char* const kTarget[] = {"actCARDisable", nullptr, "actCAR10S", "actCAR30S", "actCAR1M", "actCAR2M",
                               "actCAR5M", "actCAR10M", "actCAR15M"};
// Counts the null separator too: one "Disabled", one null and seven intervals make 9.
constexpr int kFamilySize = 9;

// An exact comparison: an address that merely begins with about:blank still counts as something to
// refresh.
bool showsNothing(const QString& location)
{
    return location.isEmpty() || location == QLatin1String("about:blank");
}
}  // namespace

// The menus are created without a parent, since a QMenu takes only a widget as parent and this
// object is none. Pages created before this connection is made would never be watched, so
// construct this before the first page.
AutoRefresh::AutoRefresh(PageManager& pages, QObject* parent)
    : QObject(parent), m_pages(pages), m_current(new QMenu), m_all(new QMenu), m_tab(new QMenu)
{
    m_current->setObjectName("mAutoRefreshCurrent");
    m_current->setTitle(tr("Auto Refresh the Current"));
    m_all->setObjectName("mAutoRefreshAll");
    m_all->setTitle(tr("Auto Refresh All Windows"));
    m_tab->setObjectName("mAutoRefresh");
    connect(&m_pages, &PageManager::pageCreated, this, &AutoRefresh::watch);
}

// No parent widget frees the three menus, so they are deleted here; pointers handed out by the
// getters end with this object.
AutoRefresh::~AutoRefresh()
{
    delete m_current;
    delete m_all;
    delete m_tab;
}

std::span<const CommandRow> AutoRefresh::Commands()
{
    return kRows;
}

// The page is also the context object of the connection, so the connection goes with the page and
// the captured pointer is never used after it. Called once per page; a second call would make each
// tick refresh twice.
void AutoRefresh::watch(TfrmPage* page)
{
    connect(page->tmrRefresh(), &QTimer::timeout, page, [page] { tmrRefreshTimer(page); });
}

// A null page is ignored, so the execute methods can pass on whatever the page manager returns.
void AutoRefresh::SetRefreshInterval(TfrmPage* page, int intervalMs)
{
    if (!page)
        return;
    QTimer* timer = page->tmrRefresh();
    if (intervalMs > 0)
        timer->start(intervalMs);
    else
        timer->stop();
}

// QTimer keeps its interval after stop(), hence the isActive() test: a page set to 30000 and then
// disabled still has interval() 30000, but this returns 0, which matches the tag of "Disabled".
int AutoRefresh::RefreshInterval(const TfrmPage* page)
{
    return page && page->tmrRefresh()->isActive() ? page->tmrRefresh()->interval() : 0;
}

void AutoRefresh::tmrRefreshTimer(TfrmPage* page)
{
    // A blank page keeps its timer but has nothing to load again.
    if (showsNothing(page->WB()->locationUrl()))
        return;
    // The timer repeats, so nothing has to be started again here.
    page->WB()->refresh();
}

void AutoRefresh::actARExecute(int intervalMs)
{
    SetRefreshInterval(m_pages.activePage(), intervalMs);
}

// Acts on the pages open at this moment; the interval is not remembered for pages opened later.
void AutoRefresh::actARAExecute(int intervalMs)
{
    for (TfrmPage* page : m_pages.pagesInZOrder())
        SetRefreshInterval(page, intervalMs);
}

// The target is the tab menu's page, which need not be the active one.
void AutoRefresh::actCARExecute(int intervalMs)
{
    SetRefreshInterval(m_pages.tabMenuTarget(), intervalMs);
}

// The rows are added first, because the lookups by name below find only actions that the table
// already has. An action that is not found is skipped without a handler.
void AutoRefresh::registerCommands(CommandTable& commands)
{
    commands.add(Commands());
    // This row only lends its caption to the tab submenu, so executing it does nothing.
    commands.onExecute("actDummyAR", [] {});
    if (QAction* holder = commands.action("actDummyAR")) {
        m_tab->setTitle(holder->text());
        m_tab->menuAction()->setObjectName("actDummyARItem");
    }

    // A radio check: the state of the page the family acts on.
    auto marks = [](QAction& a, TfrmPage* page) {
        // With the timer at 60000 only the action tagged 60000 is checked; with the timer stopped,
        // or no page, the one tagged 0 is.
        a.setChecked(RefreshInterval(page) == a.data().toInt());
    };
    // One group per family, so that a mark set for the active page does not clear the one set for
    // the tab's page.
    auto* currentGroup = new QActionGroup(this);
    auto* targetGroup = new QActionGroup(this);
    for (int i = 0; i < kFamilySize; ++i) {
        // The separator has a null in the same place in all three arrays, so testing one of them
        // covers the three lookups below.
        if (!kCurrent[i])
            continue;
        if (QAction* a = commands.action(QString::fromLatin1(kCurrent[i]))) {
            const int interval = a->data().toInt();
            currentGroup->addAction(a);
            commands.onExecute(kCurrent[i], [this, interval] { actARExecute(interval); });
            // Without an active page the action is disabled and its mark stays as it was.
            commands.onUpdate(kCurrent[i], [this, marks](QAction& a) {
                TfrmPage* page = m_pages.activePage();
                a.setEnabled(page != nullptr);
                if (page)
                    marks(a, page);
            });
        }
        // This family joins no group and gets no update handler: the pages may have different
        // intervals, so there is no single state to mark.
        if (QAction* a = commands.action(QString::fromLatin1(kAll[i]))) {
            const int interval = a->data().toInt();
            commands.onExecute(kAll[i], [this, interval] { actARAExecute(interval); });
        }
        if (QAction* a = commands.action(QString::fromLatin1(kTarget[i]))) {
            const int interval = a->data().toInt();
            targetGroup->addAction(a);
            commands.onExecute(kTarget[i], [this, interval] { actCARExecute(interval); });
            commands.onUpdate(kTarget[i], [this, marks](QAction& a) {
                // Without a target the marks stay as they were.
                if (TfrmPage* page = m_pages.tabMenuTarget())
                    marks(a, page);
            });
        }
    }
    // Filled last, once the actions have their handlers and groups; the null entries become
    // separators.
    FillMenu(*m_current, commands, kCurrent);
    FillMenu(*m_all, commands, kAll);
    FillMenu(*m_tab, commands, kTarget);
}
