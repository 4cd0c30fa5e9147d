#include "platform/EngineDownloads.h"

#include "platform/EnginePrompts.h"
#include "platform/FileNames.h"
#include "platform/SafeFile.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString say(const char* text)
{
    return QCoreApplication::translate("EngineDownloads", text);
}

// The suffix a numbered copy keeps after its number: ".tar.gz" and its kind stay together.
QString suffixOf(const QString& name)
{
    static const char* const doubles[] = {".tar.gz", ".tar.bz2", ".tar.xz", ".tar.zst", ".tar.lz"};
    for (const char* candidate : doubles)
        if (name.endsWith(QLatin1String(candidate), Qt::CaseInsensitive) && name.size() > int(qstrlen(candidate)))
            return name.right(int(qstrlen(candidate)));
    const qsizetype dot = name.lastIndexOf('.');
    return dot > 0 ? name.mid(dot) : QString();
}

// The engine's partial file of a download: the name and this, renamed to the name when done.
const QString kPartialSuffix = QStringLiteral(".download");

// The suffix a cut keeps: a real one is short, and a long text after a dot is part of the name.
QString keptSuffixOf(const QString& name)
{
    constexpr int kMaxSuffixBytes = 32;
    const QString suffix = suffixOf(name);
    return FileNameBytes(suffix) <= kMaxSuffixBytes ? suffix : QString();
}

QString failureText(QWebEngineDownloadRequest* request)
{
    const QString reason = request->interruptReasonString();
    return reason.isEmpty() ? say("Failed") : say("Failed: %1").arg(reason);
}

} // namespace

QString SafeDownloadName(const QString& suggested)
{
    QString name = suggested;
    // Only the last part of a path-like name; folders are the user's choice.
    name = name.mid(qMax(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1);
    QString clean;
    clean.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool pair = c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, name[i + 1]) : c.unicode();
        // Format characters (the bidi controls among them) would make "invoice\u202Etxt.exe"
        // show as "invoiceexe.txt"; they go, as in titles.
        if (QChar::category(code) == QChar::Other_Format) {
            i += pair;
            continue;
        }
        if (pair) {
            clean += c;
            clean += name[++i];
        } else if (c.category() == QChar::Other_Control || c.isSurrogate() || c == ':' || c == '*' || c == '?'
                   || c == '"' || c == '<' || c == '>' || c == '|') {
            clean += QLatin1Char('_');
        } else {
            clean += c;
        }
    }
    name = clean.trimmed();
    while (name.startsWith('.'))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("download");
    // At most the file system's 255 bytes, the extension kept.
    const QString suffix = keptSuffixOf(name);
    return FitFileName(name.left(name.size() - suffix.size()), suffix);
}

QString UniqueDownloadPath(const QString& folder, const QString& fileName,
                           const std::function<bool(const QString&)>& taken)
{
    const QDir dir(folder);
    QString path = dir.filePath(fileName);
    if (!taken(path))
        return path;
    const QString suffix = keptSuffixOf(fileName);
    const QString stem = fileName.left(fileName.size() - suffix.size());
    for (int n = 1;; ++n) {
        path = dir.filePath(FitFileName(stem, QStringLiteral(" (%1)").arg(n) + suffix));
        if (!taken(path))
            return path;
    }
}

QString FormatBytes(qint64 bytes)
{
    constexpr double kKB = 1024.0;
    if (bytes < 1024)
        return say("%1 bytes").arg(bytes);
    if (bytes < 1024 * 1024)
        return say("%1 KB").arg(bytes / kKB, 0, 'f', 1);
    if (bytes < 1024LL * 1024 * 1024)
        return say("%1 MB").arg(bytes / (kKB * kKB), 0, 'f', 1);
    return say("%1 GB").arg(bytes / (kKB * kKB * kKB), 0, 'f', 2);
}

QString FormatDuration(qint64 seconds)
{
    if (seconds < 60)
        return say("%1 s").arg(seconds);
    if (seconds < 3600)
        return seconds % 60 ? say("%1 min %2 s").arg(seconds / 60).arg(seconds % 60) : say("%1 min").arg(seconds / 60);
    const qint64 minutes = (seconds % 3600) / 60;
    return minutes ? say("%1 h %2 min").arg(seconds / 3600).arg(minutes) : say("%1 h").arg(seconds / 3600);
}

QString DownloadProgressText(qint64 received, qint64 total, double bytesPerSecond)
{
    QString text = total >= 0 ? say("%1 of %2").arg(FormatBytes(received), FormatBytes(total)) : FormatBytes(received);
    if (bytesPerSecond > 0) {
        text += say(", %1/s").arg(FormatBytes(qint64(bytesPerSecond)));
        if (total >= received)
            text += say(", %1 left").arg(FormatDuration(qint64(std::ceil((total - received) / bytesPerSecond))));
    }
    return text;
}

// TransferRate --------------------------------------------------------------------------------

void TransferRate::add(qint64 msecs, qint64 bytes)
{
    m_samples.push_back({msecs, bytes});
    // Keep one sample older than the window, so the window is always spanned.
    while (m_samples.size() > 2 && m_samples[1].msecs <= msecs - kWindowMs)
        m_samples.pop_front();
}

double TransferRate::bytesPerSecond() const
{
    if (m_samples.size() < 2)
        return 0;
    const Sample& first = m_samples.front();
    const Sample& last = m_samples.back();
    const qint64 span = last.msecs - first.msecs;
    if (span < 100 || last.bytes < first.bytes)
        return 0;
    return double(last.bytes - first.bytes) * 1000.0 / double(span);
}

qint64 TransferRate::secondsLeft(qint64 remainingBytes) const
{
    const double rate = bytesPerSecond();
    if (rate <= 0)
        return -1;
    return qint64(std::ceil(double(qMax<qint64>(0, remainingBytes)) / rate));
}

// EngineDownload ------------------------------------------------------------------------------

EngineDownload::EngineDownload(QWebEngineDownloadRequest* request, ShellOpener* shell, QObject* parent)
    : QObject(parent), m_request(request), m_shell(shell),
      m_path(QDir(request->downloadDirectory()).filePath(request->downloadFileName())), m_url(request->url())
{
    m_clock.start();
    m_rate.add(0, request->receivedBytes());
    connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, &EngineDownload::update);
    connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this, &EngineDownload::update);
    connect(request, &QWebEngineDownloadRequest::stateChanged, this, &EngineDownload::update);
    connect(request, &QWebEngineDownloadRequest::isFinishedChanged, this, &EngineDownload::update);
    connect(request, &QObject::destroyed, this, [this] {
        if (m_state == State::Running) {
            m_state = State::Cancelled;
            emit changed();
        }
    });
    update();
}

QString EngineDownload::fileName() const
{
    return QFileInfo(m_path).fileName();
}

void EngineDownload::update()
{
    if (!m_request)
        return;
    const qint64 received = m_request->receivedBytes();
    if (received != m_received)
        ++m_reports;
    m_received = received;
    m_total = m_request->totalBytes();
    m_rate.add(m_clock.elapsed(), m_received);
    switch (m_request->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        m_state = State::Done;
        break;
    case QWebEngineDownloadRequest::DownloadCancelled:
        m_state = State::Cancelled;
        removeMadeFiles();
        break;
    case QWebEngineDownloadRequest::DownloadInterrupted:
        m_state = State::Failed;
        m_failure = failureText(m_request);
        removeMadeFiles();
        break;
    case QWebEngineDownloadRequest::DownloadRequested:
    case QWebEngineDownloadRequest::DownloadInProgress:
        m_state = State::Running;
        break;
    }
    emit changed();
}

void EngineDownload::removeMadeFiles()
{
    // Only what is still the file made for it: the engine may have replaced or removed it, and
    // anything put there since is someone else's.
    for (const MadeFile& file : std::exchange(m_made, {})) {
        const QByteArray encoded = QFile::encodeName(file.path);
        struct stat info {};
        if (::lstat(encoded.constData(), &info) == 0 && S_ISREG(info.st_mode) && quint64(info.st_dev) == file.device
            && quint64(info.st_ino) == file.inode)
            ::unlink(encoded.constData());
    }
}

int EngineDownload::percent() const
{
    if (m_state == State::Done)
        return 100;
    if (m_total <= 0)
        return -1;
    return int(qBound<qint64>(qint64(0), m_received * 100 / m_total, qint64(100)));
}

QString EngineDownload::statusText() const
{
    switch (m_state) {
    case State::Running:
        return DownloadProgressText(m_received, m_total, m_rate.bytesPerSecond());
    case State::Done:
        return say("Done, %1").arg(FormatBytes(m_received));
    case State::Cancelled:
        return say("Cancelled");
    case State::Failed:
        return m_failure;
    }
    return QString();
}

void EngineDownload::cancel()
{
    if (m_state == State::Running && m_request)
        m_request->cancel();
}

bool EngineDownload::open()
{
    return m_state == State::Done && m_shell && m_shell->open(QUrl::fromLocalFile(m_path));
}

bool EngineDownload::showInFolder()
{
    return m_state == State::Done && m_shell && m_shell->open(QUrl::fromLocalFile(QFileInfo(m_path).absolutePath()));
}

// EngineDownloads -----------------------------------------------------------------------------

QString UserDownloadFolder()
{
    const QString home = QDir::homePath();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        return home;
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
        return folder;
    return home;
}

EngineDownloads::EngineDownloads(QWebEngineProfile* profile, QObject* parent)
    : QObject(parent)
{
    connect(profile, &QWebEngineProfile::downloadRequested, this, &EngineDownloads::onDownloadRequested);
}

EngineDownloads::~EngineDownloads() = default;

QString EngineDownloads::folder() const
{
    return m_folder.isEmpty() ? UserDownloadFolder() : m_folder;
}

int EngineDownloads::runningCount() const
{
    int running = 0;
    for (const EngineDownload* download : m_downloads)
        running += download->state() == EngineDownload::State::Running;
    return running;
}

bool EngineDownloads::confirmExit(QWidget* parent)
{
    const int running = runningCount();
    if (running == 0)
        return true;
    // Without anyone to ask, closing wins: the downloads end with the program.
    if (m_prompts && !m_prompts->askCancelDownloads(parent, running))
        return false;
    for (EngineDownload* download : m_downloads)
        download->cancel();
    return true;
}

bool EngineDownloads::pathInUse(const QString& path) const
{
    for (const EngineDownload* download : m_downloads)
        if (download->state() == EngineDownload::State::Running && download->path() == path)
            return true;
    return false;
}

void EngineDownloads::onDownloadRequested(QWebEngineDownloadRequest* request)
{
    // The page's own Save As chose its file already and was accepted with it.
    if (request->state() != QWebEngineDownloadRequest::DownloadRequested) {
        add(request);
        return;
    }
    QWidget* parent = nullptr;
    if (QWebEngineView* view = QWebEngineView::forPage(request->page()))
        parent = view->window();
    QPointer<QWebEngineDownloadRequest> guard(request);

    // A local file the engine does not show is for the program the system opens it with.
    if (request->url().isLocalFile() && !request->isSavePageDownload()) {
        const QUrl url = request->url();
        request->cancel();
        if (m_prompts && m_shell
            && m_prompts->askOpenWithSystem(parent, url, false) != EnginePrompts::SchemeAnswer::Refuse)
            m_shell->open(url);
        return;
    }
    if (!m_prompts) {
        request->cancel();
        return;
    }

    // A name is taken by anything there, at it or at the engine's partial file beside it: a link
    // counts, even one that leads nowhere.
    const QString suggested = UniqueDownloadPath(folder(), SafeDownloadName(request->suggestedFileName()),
                                                 [this](const QString& path) {
                                                     return EntryExists(path) || EntryExists(path + kPartialSuffix)
                                                         || pathInUse(path);
                                                 });
    const QString chosen = m_prompts->askSaveFile(parent, suggested);
    if (!guard)
        return;
    if (chosen.isEmpty()) {
        request->cancel();
        return;
    }
    const QFileInfo target(chosen);
    // The engine writes over a file of that name without a word, and through a link to wherever
    // it leads: whatever is at the name is asked about first.
    if ((EntryExists(chosen) || pathInUse(target.absoluteFilePath())) && !m_prompts->askReplaceFile(parent, chosen)) {
        if (guard)
            request->cancel();
        return;
    }
    if (!guard)
        return;
    QList<EngineDownload::MadeFile> made;
    if (const QString problem = claimName(target.absoluteFilePath(), &made); !problem.isEmpty()) {
        ReportFileProblem(chosen, QStringLiteral("\"%1\" could not be saved: %2.").arg(QDir::toNativeSeparators(chosen), problem));
        request->cancel();
        return;
    }
    // Replacing the file of a running download ends that download.
    for (EngineDownload* download : m_downloads)
        if (download->state() == EngineDownload::State::Running && download->path() == target.absoluteFilePath())
            download->cancel();
    request->setDownloadDirectory(target.absolutePath());
    request->setDownloadFileName(target.fileName());
    request->accept();
    add(request);
    m_downloads.last()->setMadeFiles(made);
}

QString EngineDownloads::claimName(const QString& path, QList<EngineDownload::MadeFile>* made)
{
    // The engine writes the partial file beside the name and renames it over the name when done:
    // both are made here as regular files, so that neither is written through a link.
    for (const QString& file : {path, path + kPartialSuffix}) {
        const QByteArray encoded = QFile::encodeName(file);
        struct stat info {};
        if (::lstat(encoded.constData(), &info) == 0) {
            // A file the user chose to replace stays until the download replaces it: a failed
            // download must not lose it.
            if (S_ISREG(info.st_mode))
                continue;
            if (S_ISDIR(info.st_mode))
                return file == path ? say("it is a folder") : say("\"%1\" is a folder").arg(QDir::toNativeSeparators(file));
            // A link, a FIFO, a socket or a device goes, never what it leads to.
            if (::unlink(encoded.constData()) != 0)
                return QString::fromLocal8Bit(std::strerror(errno));
        }
        // A link put there meanwhile fails this.
        if (const FileWriteResult result = CreateNewFile(file); !result.ok())
            return result.error;
        struct stat madeInfo {};
        if (::lstat(encoded.constData(), &madeInfo) == 0)
            made->append({file, quint64(madeInfo.st_dev), quint64(madeInfo.st_ino)});
    }
    return QString();
}

void EngineDownloads::add(QWebEngineDownloadRequest* request)
{
    auto* download = new EngineDownload(request, m_shell, this);
    m_downloads << download;
    emit added(download);
    if (QWebEnginePage* page = request->page())
        emit startedFor(page);
}
