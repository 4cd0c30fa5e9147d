// The downloads window: one row for each download of this run, in the order they started, with
// its name, progress, speed and time left, and the buttons for what can be done with it now. It
// follows the profile's downloads and shows itself when one starts.
#pragma once

#include <QFrame>
#include <QList>
#include <QWidget>

class EngineDownload;
class EngineDownloads;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

class DownloadRow : public QFrame {
    Q_OBJECT
public:
    DownloadRow(EngineDownload* download, QWidget* parent = nullptr);

    EngineDownload* download() const { return m_download; }
    QLabel* lblName = nullptr;
    QProgressBar* pbProgress = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnShowInFolder = nullptr;

private:
    void update();

    EngineDownload* m_download;
};

class TfrmDownloads : public QWidget {
    Q_OBJECT
public:
    // Lists the downloads of this run so far and every one that starts later.
    explicit TfrmDownloads(EngineDownloads& downloads, QWidget* parent = nullptr);

    // Shows the window in front.
    void showWindow();
    QList<DownloadRow*> rows() const { return m_rows; }

private:
    void addDownload(EngineDownload* download);

    QVBoxLayout* m_list = nullptr;
    QLabel* m_empty = nullptr;
    QList<DownloadRow*> m_rows;
};
