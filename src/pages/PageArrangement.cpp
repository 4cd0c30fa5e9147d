/*
 * Carries out the window commands by moving and resizing the pages that the page manager lists
 * from front to back. Cascading and tiling first take every page out of its maximised state, then
 * set plain geometry; the other commands send each page a system command. Which pages may stop
 * rendering is worked out later from the event loop, when the new arrangement is in place.
 */
#include "pages/PageArrangement.h"

#include "app/CommandTable.h"
#include "pages/Cascade.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"

#include <QAction>
#include <QMdiArea>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>

PageArrangement::PageArrangement(PageManager& pages) : m_pages(pages) {}

void PageArrangement::registerCommands(CommandTable& commands)
{
    commands.onExecute("actCascade", [this] { cascade(); });
    commands.onExecute("actTileHorizontally", [this] { tileHorizontally(); });
    commands.onExecute("actTileVertically", [this] { tileVertically(); });
    commands.onExecute("actArrangeIcons", [this] { m_pages.mdiArea()->tileSubWindows(); });
    commands.onExecute("actMaximizeAll", [this] { maximiseAll(); });
    commands.onExecute("actMinimizeAll", [this] { minimiseAll(); });
    commands.onExecute("actRestoreAll", [this] { restoreAll(); });
    for (const char* name : {"actCascade", "actTileHorizontally", "actTileVertically", "actArrangeIcons",
                             "actMaximizeAll", "actMinimizeAll", "actRestoreAll"})
        commands.onUpdate(name, [this](QAction& a) { a.setEnabled(m_pages.activePage() != nullptr); });

    // Minimise acts once the work already queued has run: a close posted just before (the
    // system Close button) takes its page first, and the next maximised page is minimised.
    commands.onExecute("actSysMinimize", [this] {
        // The page manager is the context object, so the call is dropped if the manager is
        // destroyed first. The page is looked up inside the callback, not before, because the
        // front maximised page may have changed by then.
        QTimer::singleShot(0, &m_pages, [this] {
            if (TfrmPage* p = maximisedPage())
                p->WMSysCommand(TfrmPage::SysCommand::Minimize);
        });
    });
    commands.onExecute("actSysRestore", [this] {
        if (TfrmPage* p = maximisedPage())
            p->WMSysCommand(TfrmPage::SysCommand::Restore);
    });
    commands.onExecute("actSysClose", [this] {
        // Posted rather than closed on the spot, so the page is not destroyed while the command is
        // still running.
        if (TfrmPage* p = maximisedPage())
            m_pages.postClose(p);
    });
    for (const char* name : {"actSysMinimize", "actSysRestore", "actSysClose"})
        commands.onUpdate(name, [this](QAction& a) { a.setEnabled(maximisedPage() != nullptr); });
}

// Pages already marked as closing are passed over, so a system button acts on the next maximised
// page behind them. Returns null when none qualifies.
TfrmPage* PageArrangement::maximisedPage() const
{
    for (TfrmPage* p : m_pages.pagesInZOrder())
        if (p->maximised() && !p->IsPageClosing() && !p->isMinimized())
            return p;
    return nullptr;
}

void PageArrangement::unmaximiseAll()
{
    for (TfrmPage* page : m_pages.pagesInZOrder())
        if (page->maximised())
            page->UnmaximizePage();
    updateCoveredPages();
}

void PageArrangement::cascade()
{
    // Must come before the list is built and the geometry set, so that no page is still maximised
    // when it gets its place.
    unmaximiseAll();
    // The page at the back takes the top-left corner, the current page the last place, in
    // front; the order of the pages does not change. Minimised pages stay where they are.
    QList<TfrmPage*> pages;
    // The list runs front to back and CascadePlaces wants the back page first, hence the reverse
    // walk.
    const QList<TfrmPage*> inZOrder = m_pages.pagesInZOrder();
    for (auto it = inZOrder.crbegin(); it != inZOrder.crend(); ++it)
        if (!(*it)->isMinimized() && !(*it)->isHidden())
            pages << *it;
    if (!pages.isEmpty()) {
        // The step is the title bar height plus the frame width in the page's own style, so the
        // whole title bar of the window behind stays visible.
        QStyleOptionTitleBar options;
        options.initFrom(pages.first());
        QStyle* style = pages.first()->style();
        const int step = style->pixelMetric(QStyle::PM_TitleBarHeight, &options, pages.first()) +
                         style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, pages.first());
        const QList<QRect> places = CascadePlaces(int(pages.size()), m_pages.mdiArea()->viewport()->size(), step);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            pages.at(i)->setWindowState(Qt::WindowNoState);
            pages.at(i)->setGeometry(places.at(i));
        }
    }
    // Joins the update that unmaximiseAll has queued if that one has not run yet.
    updateCoveredPages();
}

namespace {
// Every page gets an equal share of the page area: stacked rows, or columns side by side.
void tilePages(const QList<TfrmPage*>& pages, QSize area, Qt::Orientation rows)
{
    const int n = int(pages.size());
    const int length = rows == Qt::Vertical ? area.height() : area.width();
    for (int i = 0; i < n; ++i) {
        // Both edges come from the same formula, so neighbours meet without gaps and the last page
        // ends at the full length: 1000 over 3 pages gives edges 0, 333, 666 and 1000. With no
        // pages the loop, and so the division, never runs.
        const int from = length * i / n;
        const int to = length * (i + 1) / n;
        // Minimised pages are not left out as in a cascade: they return to the normal state and
        // take a share.
        pages.at(i)->setWindowState(Qt::WindowNoState);
        // Tiled, every page is in view: one still waiting for its first show loads now.
        pages.at(i)->LoadIfWaiting();
        if (rows == Qt::Vertical)
            pages.at(i)->setGeometry(0, from, area.width(), to - from);
        else
            pages.at(i)->setGeometry(from, 0, to - from, area.height());
    }
}
}  // namespace

void PageArrangement::tileHorizontally()
{
    unmaximiseAll();
    tilePages(m_pages.pagesInZOrder(), m_pages.mdiArea()->viewport()->size(), Qt::Vertical);
}

void PageArrangement::tileVertically()
{
    unmaximiseAll();
    tilePages(m_pages.pagesInZOrder(), m_pages.mdiArea()->viewport()->size(), Qt::Horizontal);
}

// Goes from back to front, so the page in front is the last to be maximised.
void PageArrangement::maximiseAll()
{
    const QList<TfrmPage*> pages = m_pages.pagesInZOrder();
    for (auto it = pages.crbegin(); it != pages.crend(); ++it)
        (*it)->WMSysCommand(TfrmPage::SysCommand::Maximize);
}

void PageArrangement::minimiseAll()
{
    for (TfrmPage* page : m_pages.pagesInZOrder())
        if (!page->isMinimized())
            page->WMSysCommand(TfrmPage::SysCommand::Minimize);
}

void PageArrangement::restoreAll()
{
    // A page in the normal state gets no command.
    for (TfrmPage* page : m_pages.pagesInZOrder())
        if (page->isMinimized() || page->maximised())
            page->WMSysCommand(TfrmPage::SysCommand::Restore);
}

void PageArrangement::updateCoveredPages()
{
    // A request made while one is waiting is absorbed by it; the waiting one reads the state only
    // when it runs, so it sees the latest arrangement.
    if (m_coverUpdatePending)
        return;
    m_coverUpdatePending = true;
    QTimer::singleShot(0, &m_pages, [this] {
        // Cleared before the work, so that a request made during it queues a new pass.
        m_coverUpdatePending = false;
        TfrmPage* active = m_pages.activePage();
        // A minimised active page covers nothing, even if it still counts as maximised. With no
        // covering page every page is set to uncovered, which undoes an earlier pass.
        const bool covering = active && active->maximised() && !active->isMinimized();
        for (TfrmPage* page : m_pages.pagesInZOrder())
            page->WB()->setCovered(covering && page != active);
    });
}
