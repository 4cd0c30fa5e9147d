#include "finding/FavoritesMonitor.h"

#include "finding/FavoritesModel.h"
#include "platform/FavoritesFolder.h"

#include <QStringList>
#include <QTimer>

FavoritesMonitor::FavoritesMonitor(FavoritesModel& model, std::function<bool()> shuttingDown, QObject* parent)
    : QObject(parent), m_model(model), m_monitor(new FolderMonitor(this)), m_shuttingDown(std::move(shuttingDown))
{
    connect(m_monitor, &FolderMonitor::folderChanged, this, &FavoritesMonitor::folderChanged);
    connect(&m_model, &FavoritesModel::folderListed, this, [this] {
        if (m_watchPending)
            return;
        m_watchPending = true;
        QTimer::singleShot(0, this, [this] {
            m_watchPending = false;
            watchListedFolders();
        });
    });
}

void FavoritesMonitor::start()
{
    m_active = true;
    m_monitor->setActive(true);
}

bool FavoritesMonitor::pause()
{
    const bool was = m_active;
    m_active = false;
    m_monitor->setActive(false);
    return was;
}

void FavoritesMonitor::resume(bool state)
{
    m_monitor->setActive(state);
    m_active = state;
}

void FavoritesMonitor::watchListedFolders()
{
    QStringList folders;
    if (m_model.root()->loaded) {
        std::vector<FavoriteNode*> pending{m_model.root()};
        while (!pending.empty()) {
            FavoriteNode* folder = pending.back();
            pending.pop_back();
            folders << m_model.pathOf(folder);
            for (const auto& child : folder->children)
                if (child->kind == FavoriteNode::Kind::Folder && child->loaded)
                    pending.push_back(child.get());
        }
    }
    m_monitor->watch(folders);
}

void FavoritesMonitor::folderChanged(const QString& path)
{
    if (shuttingDown() || !m_active)
        return;
    FavoriteNode* node = m_model.nodeForPath(path);
    if (!node || !node->isFolder() || !node->loaded)
        return;
    if (!m_model.refresh(node) && node == m_model.root())
        m_model.clear();
    watchListedFolders();
}
