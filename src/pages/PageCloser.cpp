/*
 * Turns a close command into a list of pages and closes them together. Each command settles its
 * question or dialog first, then hands the list to closePages, which marks the pages at once and
 * closes them from the event loop. The bulk-close flag and the final signal let other code treat
 * the run as one event.
 */
#include "pages/PageCloser.h"

#include "app/CommandTable.h"
#include "app/SettingsStore.h"
#include "pages/MainWindowView.h"
#include "pages/PageManager.h"
#include "pages/TabMenu.h"
#include "pages/TfrmCloseChecked.h"
#include "pages/TfrmPage.h"
#include "platform/Prompts.h"
#include "app/MessageTexts.h"

#include <QAction>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace {
// The last in z-order closes first, so that the recent list ends with the page in front.
QList<TfrmPage*> backToFront(QList<TfrmPage*> pages)
{
    std::reverse(pages.begin(), pages.end());
    return pages;
}
}  // namespace

PageCloser::PageCloser(PageManager& pages, Prompts& prompts, QObject* parent)
    : QObject(parent), m_pages(pages), m_prompts(prompts), m_checkedDialog(&TfrmCloseChecked::Ask)
{
}

void PageCloser::LoadSettings()
{
    m_confirmCloseAll = ReadBool("ConfirmCloseAll");
    m_confirmCloseExcept = ReadBool("ConfirmCloseExcept");
}

void PageCloser::registerCommands(CommandTable& commands)
{
    commands.onExecute("actClose", [this] {
        if (TfrmPage* page = m_pages.activePage())
            m_pages.postClose(page);
    });
    commands.onExecute("actCloseAll", [this] { closeAll(); });
    commands.onExecute("actCloseExcept", [this] {
        if (m_pages.pageCount() >= 2)
            closeAllExcept(m_pages.activePage(),
                           MessageText("scfmCloseAllExcept"));
    });
    commands.onExecute("actCloseChecked", [this] { closeChecked(); });
    for (const char* name : {"actClose", "actCloseAll", "actCloseChecked"})
        commands.onUpdate(name, [this](QAction& a) { a.setEnabled(m_pages.activePage() != nullptr); });
    commands.onUpdate("actCloseExcept", [this](QAction& a) { a.setEnabled(m_pages.pageCount() >= 2); });
}

// True means that the closes are queued, not that the pages are gone.
bool PageCloser::closeAll()
{
    if (m_confirmCloseAll &&
        !m_prompts.askYesNo(m_pages.mdiArea()->window(), MessageText("scfmCloseAll")))
        return false;
    // The tab menu must not keep pointing at a page that is about to close.
    m_pages.tabMenu().clearTarget();
    closePages(backToFront(m_pages.pagesInZOrder()));
    return true;
}

void PageCloser::closeAllExcept(TfrmPage* keep, const QString& question)
{
    if (m_confirmCloseExcept && !m_prompts.askYesNo(m_pages.mdiArea()->window(), question))
        return;
    // `keep` is only compared, never dereferenced; one that is not in the list means that all
    // pages close.
    QList<TfrmPage*> pages = m_pages.pagesInZOrder();
    pages.removeAll(keep);
    closePages(backToFront(pages));
}

// The pages close in the order the dialog returns them. Accepting with none checked still reaches
// closePages and its signal, unlike cancelling.
void PageCloser::closeChecked()
{
    const std::optional<QList<TfrmPage*>> checked =
        m_checkedDialog ? m_checkedDialog(m_pages.pagesInZOrder(), m_pages.mdiArea()->window()) : std::nullopt;
    if (checked)
        closePages(*checked);
}

void PageCloser::closePages(const QList<TfrmPage*>& pages)
{
    // A page may be destroyed before its turn comes; its QPointer is then null and the page is
    // skipped.
    QList<QPointer<TfrmPage>> closing;
    for (TfrmPage* page : pages) {
        // Marked now, not in the callback, so that code running in between, such as the search for
        // a maximised page, already passes over it.
        page->SetPageClosing(true);
        closing << page;
    }
    // From the event loop: the command may come from a menu of one of these pages' tabs.
    QTimer::singleShot(0, this, [this, closing] {
        m_pages.setBulkClose(true);
        for (const QPointer<TfrmPage>& page : closing)
            if (page)
                page->close();
        // From an accepted exit on the flag stays.
        if (!m_pages.view().shuttingDown())
            m_pages.setBulkClose(false);
        // Emitted after the flag is lowered, so outside an exit the receivers no longer see a bulk
        // close.
        emit severalPagesClosed();
        if (m_pages.pageCount() == 0)
            m_pages.showNoPageState();
    });
}
