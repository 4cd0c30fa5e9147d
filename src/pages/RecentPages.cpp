#include "pages/RecentPages.h"

#include "app/MessageTexts.h"
#include "app/SettingsStore.h"
#include "app/TextHelpers.h"
#include "pages/MainWindowView.h"
#include "pages/PageImages.h"
#include "pages/PageManager.h"
#include "pages/SessionFiles.h"
#include "pages/TfrmPage.h"
#include "platform/Prompts.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>

namespace {
bool isBlank(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("about:blank");
}

// A title as a menu shows it: control characters (a tab would start the shortcut column) become
// spaces.
QString plainTitle(QString title)
{
    title = WithoutDirectionControls(title);
    for (QChar& c : title)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return title;
}
}  // namespace

void AddRecentEntry(QStringList& lines, const QString& title, const QString& address)
{
    if (lines.size() % 2 != 0)
        lines.removeLast();
    for (qsizetype i = lines.size() - 2; i >= 0; i -= 2)
        if (lines.at(i + 1) == address)
            lines.remove(i, 2);
    while (lines.size() > 2 * (SessionLimits::kMaxRecentPairs - 1))
        lines.remove(0, 2);
    lines << (isBlank(title) ? address : title) << address;
}

QList<RecentEntry> RecentEntriesNewestFirst(const QStringList& lines)
{
    QList<RecentEntry> entries;
    for (qsizetype i = lines.size() / 2 - 1; i >= 0; --i)
        entries.append({lines.at(2 * i), lines.at(2 * i + 1)});
    return entries;
}

// ---------------------------------------------------------------------------------------------

RecentPages::RecentPages(PageManager& pages, Prompts& prompts, QString file, QObject* parent)
    : QObject(parent), m_pages(pages), m_prompts(prompts), m_file(std::move(file)), m_menu(new QMenu)
{
    m_menu->setObjectName("mRecents");
    m_menu->setTitle(tr("Open Recent"));
    m_menu->setToolTipsVisible(true);
}

RecentPages::~RecentPages()
{
    delete m_menu;
}

void RecentPages::LoadSettings()
{
    m_enabled = ReadBool(QStringLiteral("EnableRecentPages"));
    m_openAll = ReadBool(QStringLiteral("EnableOpenAllRecent"));
    m_clear = ReadBool(QStringLiteral("EnableClearRecent"));
}

QStringList& RecentPages::ensureList()
{
    // The list comes from the file the first time it is needed: saving an empty memory copy
    // over the file would lose every entry in it.
    if (!m_list)
        load();
    return *m_list;
}

void RecentPages::load()
{
    LinesRead read = ReadLines(m_file, SessionLimits::kMaxRecentLines, true);
    // A file that cannot be read keeps what it holds: the list starts empty and is not saved
    // over it. What was in memory stays when it was there already.
    m_fileKept = !read.readable();
    if (m_fileKept) {
        ReportFileProblem(m_file, UnreadableFileText(m_file, read.error)
                                      + QStringLiteral(" It is left as it is, and closed pages are not recorded in it."));
        if (!m_list)
            m_list.emplace();
        return;
    }
    if (read.damaged > 0)
        ReportDamagedLines(m_file, read.bytes, read.damaged);
    m_list = std::move(read.lines);
}

void RecentPages::save()
{
    QStringList& list = ensureList();
    if (!m_fileKept)
        WriteLines(m_file, list);
}

void RecentPages::AddRecentPage(const QString& title, const QString& address, bool rebuildMenu)
{
    if (!m_enabled || isBlank(address) || m_pages.view().shuttingDown())
        return;
    AddRecentEntry(ensureList(), title, address);
    if (rebuildMenu)
        RebuildRecentMenu(true, true);
}

void RecentPages::RebuildRecentMenu(bool enabled, bool saveFirst)
{
    m_menu->menuAction()->setVisible(enabled);
    if (!enabled)
        return;
    if (saveFirst) {
        save();
    } else if (QFileInfo::exists(m_file)) {
        load();
    } else if (!m_list) {
        m_list.emplace();
    }

    m_menu->clear();
    const QStringList& lines = *m_list;
    if (lines.size() < 2) {
        m_menu->addAction(MessageText("sEmpty"))->setEnabled(false);
        return;
    }
    if (m_openAll) {
        connect(m_menu->addAction(MessageText("sOpenAllRecents")), &QAction::triggered, this,
                &RecentPages::OpenAllRecentPages);
        m_menu->addSeparator();
    }
    for (const RecentEntry& entry : RecentEntriesNewestFirst(lines)) {
        // A damaged line has nowhere to go.
        if (entry.address.isEmpty())
            continue;
        const QString title = plainTitle(isBlank(entry.title) ? entry.address : entry.title);
        QAction* item = m_menu->addAction(QIcon(PageImage(PageImageAtRest)), ShortenForMenu(title, 50));
        item->setToolTip(entry.address);
        item->setStatusTip(entry.address);
        const QString address = entry.address;
        connect(item, &QAction::triggered, &m_pages, [this, address] { m_pages.OpenMenuItemURL(address); });
    }
    if (m_clear) {
        m_menu->addSeparator();
        // Queued: clearing rebuilds this menu, which must not delete the item while it reports.
        connect(m_menu->addAction(MessageText("sClearAllRecents")), &QAction::triggered, this,
                &RecentPages::ClearRecentPages, Qt::QueuedConnection);
    }
}

void RecentPages::OpenAllRecentPages()
{
    // A script address runs only from its own item.
    QStringList addresses;
    for (const RecentEntry& entry : RecentEntriesNewestFirst(ensureList()))
        addresses << entry.address;
    if (const int scripts = m_pages.OpenAll(addresses, true); scripts > 0)
        m_prompts.inform(m_pages.mdiArea()->window(), tr("%n script address(es) among the recent pages were not run.", nullptr, scripts));
}

void RecentPages::ClearRecentPages()
{
    if (!m_prompts.askYesNo(m_pages.mdiArea()->window(), MessageText("scfmClearRecent")))
        return;
    clearAll();
}

bool RecentPages::clearAll()
{
    // Clearing is the user's wish for the file as well: what it held goes, readable or not.
    m_list.emplace();
    const bool written = WriteLines(m_file, {});
    m_fileKept = !written && QFileInfo::exists(m_file);
    RebuildRecentMenu(m_enabled, false);
    return written;
}
