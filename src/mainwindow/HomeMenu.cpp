#include "mainwindow/HomeMenu.h"

#include "app/HomePages.h"
#include "app/MessageTexts.h"
#include "app/SettingsStore.h"
#include "app/TextHelpers.h"
#include "pages/PageArrangement.h"
#include "pages/PageManager.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

#include <QMenu>

HomeMenu::HomeMenu(PageManager& pages, QString profileFolder, QObject* parent)
    : QObject(parent), m_pages(pages), m_file(profileFolder + QStringLiteral("homepages.dat")), m_menu(new QMenu)
{
    m_menu->setObjectName("mHome");
}

HomeMenu::~HomeMenu()
{
    delete m_menu;
}

QStringList HomeMenu::readHomePages(bool* exists) const
{
    const FileReadResult file = ReadRegularFile(m_file, kMaxDataFileBytes);
    if (exists)
        *exists = file.status != FileStatus::Missing;
    QStringList lines;
    if (!file.ok()) {
        // Told once; the Home menu shows no extra pages and the file is left as it is.
        if (file.status != FileStatus::Missing)
            ReportFileProblem(m_file, UnreadableFileText(m_file, file.error)
                                          + QStringLiteral(" The extra home pages are not shown."));
        return lines;
    }
    return ParseHomePages(file.bytes);
}

void HomeMenu::RebuildHomeMenu(bool enableOpenAllHome)
{
    m_menu->clear();
    m_entries = 0;
    bool exists = false;
    const QStringList lines = readHomePages(&exists);
    if (!exists)
        return;  // the button keeps its form
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString url = *it;
        // An address's "&" shows as it is, and marks no access key.
        QAction* item = m_menu->addAction(ShortenForMenu(url, 0));
        item->setToolTip(url);
        item->setStatusTip(url);
        connect(item, &QAction::triggered, &m_pages, [this, url] { m_pages.OpenMenuItemURL(url); });
        ++m_entries;
    }
    m_split = m_entries > 0;
    if (m_split && enableOpenAllHome) {
        m_menu->addSeparator();
        connect(m_menu->addAction(MessageText("COAH")), &QAction::triggered, this, &HomeMenu::OpenAllHomePages);
    }
}

void HomeMenu::OpenExtraHomePages()
{
    const QStringList lines = readHomePages();
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        m_pages.OpenText(*it);
}

void HomeMenu::OpenAllHomePages()
{
    m_pages.OpenHomePage(true);
    OpenExtraHomePages();
}

void HomeMenu::OpenStartPages(bool homePage, bool extraHomePages, int startupMode)
{
    if (m_pages.pageCount() > 0)
        return;
    // Extra home pages open maximised for this run only: the stored choice stays as it was,
    // though maximising a page would otherwise store it.
    const QString storedOpenMax = ReadSetting("OpenMax");
    const bool openMaxForThisRun = extraHomePages && startupMode == 0 && m_entries > 0;
    if (openMaxForThisRun)
        m_pages.setOpenMaxForThisRun(true);
    if (homePage)
        m_pages.OpenHomePage(true);
    if (m_entries > 0) {
        if (extraHomePages)
            OpenExtraHomePages();
        // The index of the options dialog's list: 1 is its "Tile Horizontally" entry, which
        // tiles the pages side by side, and 2 the other way round.
        if (startupMode == 1)
            m_pages.arrangement().tileVertically();
        else if (startupMode == 2)
            m_pages.arrangement().tileHorizontally();
        else if (startupMode == 3)
            m_pages.arrangement().cascade();
    }
    if (openMaxForThisRun)
        WriteSetting("OpenMax", storedOpenMax);
}
