#include "mainwindow/HomeMenu.h"

#include "app/MessageTexts.h"
#include "pages/PageManager.h"

#include <QFile>
#include <QMenu>

namespace {
// "homepages.dat" holds a handful of addresses; more than this is not a home-page list.
constexpr qint64 kMaxFileBytes = 1 << 20;
}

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
    QFile file(m_file);
    if (exists)
        *exists = file.exists();
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& raw : file.read(kMaxFileBytes).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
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
        QAction* item = m_menu->addAction(url);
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
