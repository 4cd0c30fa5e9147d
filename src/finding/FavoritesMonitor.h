// The watch on the Favorites folder: every folder listed in the model is watched, and a change
// another program makes to one of them brings the model in step. The program's own changes
// pause it.
#pragma once

#include <QObject>
#include <functional>

class FavoritesModel;
class FolderMonitor;

class FavoritesMonitor : public QObject {
    Q_OBJECT
public:
    FavoritesMonitor(FavoritesModel& model, std::function<bool()> shuttingDown, QObject* parent = nullptr);

    // From here a change made by another program shows without a restart.
    void start();
    // Pauses the monitor; resume() brings it back to the state returned.
    bool pause();
    void resume(bool state);
    // Watches the folders listed in the model now, and no others.
    void watchListedFolders();
    FolderMonitor& folderMonitor() const { return *m_monitor; }

private:
    void folderChanged(const QString& path);
    bool shuttingDown() const { return m_shuttingDown && m_shuttingDown(); }

    FavoritesModel& m_model;
    FolderMonitor* m_monitor;
    std::function<bool()> m_shuttingDown;
    bool m_active = false;
    bool m_watchPending = false;
};
