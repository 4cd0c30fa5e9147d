// The downloads of this run: every download a page or a link starts asks where to save it, reports
// its progress, speed and remaining time (the downloads window shows them), can be cancelled, and
// once done opened or shown in its folder. A file that exists is never replaced without asking.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <deque>
#include <functional>

class EnginePrompts;
class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineProfile;
class QWidget;
class ShellOpener;

// A name the file system takes for a suggested file name: no folders, no control or format
// characters, never empty, never hidden, at most 255 bytes with its extension kept.
QString SafeDownloadName(const QString& suggested);
// A free path for the name in the folder: the name itself, else "name (1).ext", "name (2).ext",
// ... ("archive (1).tar.gz" keeps the double extension), each cut to fit 255 bytes. `taken`
// says whether a path is in use.
QString UniqueDownloadPath(const QString& folder, const QString& fileName,
                           const std::function<bool(const QString&)>& taken);
// Where downloads are offered to go: the user's download folder, made when it is missing, else
// the home folder.
QString UserDownloadFolder();
// "512 bytes", "1.5 KB", "10.0 MB", "1.25 GB".
QString FormatBytes(qint64 bytes);
// "5 s", "2 min 5 s", "1 h 3 min".
QString FormatDuration(qint64 seconds);
// "1.5 MB of 10.0 MB, 2.0 MB/s, 5 s left"; what is unknown (a total below 0, a speed of 0) is left out.
QString DownloadProgressText(qint64 received, qint64 total, double bytesPerSecond);

// The speed of a transfer over its last few seconds.
class TransferRate {
public:
    void add(qint64 msecs, qint64 bytes);
    // 0 until two samples at least a tenth of a second apart are known.
    double bytesPerSecond() const;
    // Seconds left for the bytes at this speed, rounded up; -1 when the speed is not known.
    qint64 secondsLeft(qint64 remainingBytes) const;

    static constexpr qint64 kWindowMs = 3000;

private:
    struct Sample {
        qint64 msecs;
        qint64 bytes;
    };
    std::deque<Sample> m_samples;
};

// One download of this run.
class EngineDownload : public QObject {
    Q_OBJECT
public:
    enum class State { Running, Done, Cancelled, Failed };

    EngineDownload(QWebEngineDownloadRequest* request, ShellOpener* shell, QObject* parent = nullptr);

    QString path() const { return m_path; }
    QString fileName() const;
    QUrl url() const { return m_url; }
    State state() const { return m_state; }
    qint64 receivedBytes() const { return m_received; }
    qint64 totalBytes() const { return m_total; }
    double bytesPerSecond() const { return m_rate.bytesPerSecond(); }
    // 0-100, or -1 while the size is not known.
    int percent() const;
    QString statusText() const;
    // How many progress reports arrived, the last one with everything.
    int progressReports() const { return m_reports; }

    void cancel();
    // Files made for the download before the engine wrote (a device and inode each): a download
    // that is cancelled or fails takes them away again, if they are still those files.
    struct MadeFile {
        QString path;
        quint64 device = 0;
        quint64 inode = 0;
    };
    void setMadeFiles(QList<MadeFile> files) { m_made = std::move(files); }
    // With the program the desktop chooses; only once the download is done.
    bool open();
    bool showInFolder();

signals:
    void changed();

private:
    void update();
    void removeMadeFiles();

    QPointer<QWebEngineDownloadRequest> m_request;
    ShellOpener* m_shell;
    QString m_path;
    QUrl m_url;
    State m_state = State::Running;
    QString m_failure;
    QList<MadeFile> m_made;
    qint64 m_received = 0;
    qint64 m_total = -1;
    int m_reports = 0;
    QElapsedTimer m_clock;
    TransferRate m_rate;
};

class EngineDownloads : public QObject {
    Q_OBJECT
public:
    // Takes every download of the profile. Without prompts nothing is saved.
    explicit EngineDownloads(QWebEngineProfile* profile, QObject* parent = nullptr);
    ~EngineDownloads() override;

    void setPrompts(EnginePrompts* prompts) { m_prompts = prompts; }
    void setShell(ShellOpener* shell) { m_shell = shell; }
    // The folder the save question starts in: UserDownloadFolder() unless set.
    void setFolder(const QString& folder) { m_folder = folder; }
    QString folder() const;

    QList<EngineDownload*> downloads() const { return m_downloads; }
    int runningCount() const;
    // Asked as the program closes: true when it may close. Running downloads are asked about
    // and cancelled when the user agrees.
    bool confirmExit(QWidget* parent);

signals:
    // A download was accepted and runs; the downloads window shows itself with it.
    void added(EngineDownload* download);
    // The download was accepted and runs; it came from that page.
    void startedFor(QWebEnginePage* page);

private:
    void onDownloadRequested(QWebEngineDownloadRequest* request);
    bool pathInUse(const QString& path) const;
    // Makes the chosen name a regular file of this program's own, so that nothing is written
    // through a link; the reason when it cannot be.
    static QString claimName(const QString& path, QList<EngineDownload::MadeFile>* made);
    void add(QWebEngineDownloadRequest* request);

    EnginePrompts* m_prompts = nullptr;
    ShellOpener* m_shell = nullptr;
    QString m_folder;
    QList<EngineDownload*> m_downloads;
};
