// The downloads window: one row for each download of this run, in the order they started, with
// its name, progress, speed and time left, and the buttons for what can be done with it now.
#pragma once

#include <QFrame>
#include <QList>
#include <QWidget>

class EngineDownload;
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
    explicit TfrmDownloads(QWidget* parent = nullptr);

    void addDownload(EngineDownload* download);
    QList<DownloadRow*> rows() const { return m_rows; }

private:
    QVBoxLayout* m_list = nullptr;
    QLabel* m_empty = nullptr;
    QList<DownloadRow*> m_rows;
};
