/*
 * Imports bookmarks into the favorites folder and exports that folder as a bookmark file. The
 * imports share one path: pause the monitor, let runImport do the reading and writing on a worker
 * thread behind a modal progress dialog, have finishImport save the orders and refresh the model,
 * then resume the monitor. The worker fills a Run and leaves widgets, settings and the shown model
 * to the window's thread. The export runs on the calling thread, from a model of its own.
 */
#include "finding/BookmarkTransfer.h"

#include "app/MessageTexts.h"
#include "app/SettingsStore.h"
#include "app/TextHelpers.h"
#include "finding/FavoritesModel.h"
#include "finding/BookmarkImportWriter.h"
#include "finding/FavoritesMonitor.h"
#include "platform/BookmarkFiles.h"
#include "platform/FavoritesFolder.h"
#include "platform/Prompts.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

#include <QDir>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>

#include <thread>
#include <vector>

// What the worker and the window's thread share during one import. The atomics may be read at any
// time; the plain members are the worker's until it is joined.
struct BookmarkTransfer::Run {
    // Told from the thread as the work goes on; 0 entries while the file is being read.
    std::atomic_int done{0};
    std::atomic_int total{0};
    std::atomic_bool finished{false};
    // Read by the window's thread only once `finished` is set.
    bool read = true;
    QString readError;
    QStringList unread;  // stores of other browsers that could not be read, with the reason
    BookmarkWriteResult written;
};

// The model is dereferenced here and must exist, while prompts may be null, which makes tell()
// silent.
BookmarkTransfer::BookmarkTransfer(Services services, QObject* parent)
    : QObject(parent), m_services(services), m_model(*services.model)
{
}

QString BookmarkTransfer::favoritesPath() const
{
    return m_model.favoritesPath();
}

void BookmarkTransfer::tell(const QString& text) const
{
    if (m_services.prompts)
        m_services.prompts->inform(m_services.window, text);
}

// Returns only when the work has ended, but keeps the event loop running so that the dialog paints
// and Cancel works. The range 0 to 0 shows a busy bar until the worker knows its total.
void BookmarkTransfer::runImport(Run& run, const Work& work)
{
    std::atomic_bool stop{false};
    QProgressDialog dialog(tr("Importing favorites..."), tr("Cancel"), 0, 0, m_services.window);
    dialog.setObjectName(QLatin1String(kProgressName));
    dialog.setWindowTitle(tr("Import Favorites"));
    // Nothing else may change the favorites meanwhile.
    dialog.setWindowModality(Qt::ApplicationModal);
    // Reaching the maximum must not hide the dialog, because the folders are still synced after
    // the last entry.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    QEventLoop loop;
    // Cancel hides the dialog; the work stops at its next entry and takes away what it made.
    connect(&dialog, &QProgressDialog::canceled, &dialog, [&] { stop = true; });
    QTimer poll;
    poll.setInterval(50);
    connect(&poll, &QTimer::timeout, &dialog, [&] {
        if (run.finished) {
            loop.quit();
            return;
        }
        // After Cancel the bar is left alone, since another setValue could bring the hidden dialog
        // back.
        if (stop)
            return;
        // Read once, so that the maximum and the limit on the value agree within a tick.
        const int total = run.total;
        if (dialog.maximum() != total)
            dialog.setMaximum(total);
        if (total > 0)
            dialog.setValue(std::min(int(run.done), total));
    });
    // The references hold because the thread is joined before these locals go. The finished flag
    // is set last, after the results are in place.
    std::thread worker([&] {
        work(run, stop);
        run.finished = true;
    });
    dialog.show();
    poll.start();
    loop.exec();
    // The loop also ends when the program quits: the work stops and takes away what it made.
    if (!run.finished)
        stop = true;
    // Waits for the removal of a stopped run too; from here on the caller may read the whole Run.
    worker.join();
    poll.stop();
    dialog.hide();
}

void BookmarkTransfer::finishImport(const BookmarkWriteResult& written)
{
    // The folders' orders: what each showed before keeps its place, the imported entries
    // follow in the order of the import.
    for (const BookmarkWriteResult::Folder& folder : written.folders) {
        if (folder.made.isEmpty())
            continue;
        // If the folder showed B, A before and the import made C, D, the saved order is B, A, C,
        // D. The entries from before the import are passed in, because the directory already holds
        // the new ones.
        m_model.saveOrderOfPath(folder.path, m_model.shownOrder(folder.path, folder.before) + folder.made, false);
    }
    FlushSettings();
    // Folders not loaded yet have no children to bring up to date. This comes after the loop
    // above, so the new orders are stored before a node is refreshed.
    for (const BookmarkWriteResult::Folder& folder : written.folders)
        if (FavoriteNode* node = m_model.nodeForPath(folder.path); node && node->loaded)
            m_model.refresh(node);
    // The root is refreshed even when the folder list is empty, as after a failed sync.
    if (FavoriteNode* root = m_model.root(); root->loaded)
        m_model.refresh(root);
}

// With 12 added, no saved searches and 1 refused for "disk full", the untranslated text is "12
// favorite(s) were imported. 1 could not be written: disk full."
QString BookmarkTransfer::summary(int added, int queries, int unwritten, const QString& error)
{
    QString text = tr("%n favorite(s) were imported.", nullptr, added);
    if (queries > 0)
        text += QLatin1Char(' ') + tr("%n saved search(es) of the other browser were left out.", nullptr, queries);
    if (unwritten > 0)
        text += QLatin1Char(' ') + tr("%n could not be written: %1.", nullptr, unwritten).arg(error);
    return text;
}

// False means stopped, and added is then 0; refused entries still give true. The tree is captured
// by reference, which works because runImport blocks until the worker is done.
bool BookmarkTransfer::ImportBookmarks(const BookmarkItem& root, const QString& folderPath, int* added)
{
    const bool state = m_services.monitor->pause();
    Run run;
    runImport(run, [&root, folderPath](Run& r, const std::atomic_bool& stop) {
        r.total = CountBookmarkEntries(root);
        r.written = WriteBookmarkTree(root, folderPath, stop, [&r](int done) { r.done = done; });
    });
    if (!run.written.stopped)
        finishImport(run.written);
    m_services.monitor->resume(state);
    if (added)
        *added = run.written.added;
    return !run.written.stopped;
}

namespace {
// Decides by content, not by extension. A file over the limit has no bytes to look at, so there
// the name places.sqlite decides. What is neither a database nor starts with "{" goes to the HTML
// parser, an empty file included.
BookmarkRead readBookmarkFile(const QString& path)
{
    const FileReadResult file = ReadRegularFile(path, kMaxDataFileBytes);
    if (file.status == FileStatus::TooLarge && QFileInfo(path).fileName() == QLatin1String("places.sqlite"))
        return ReadFirefoxPlaces(path);
    if (!file.ok())
        return BookmarkRead{false, file.error, {}, 0};
    if (file.bytes.startsWith(QByteArrayLiteral("SQLite format 3")))
        return ReadFirefoxPlaces(path);
    if (file.bytes.trimmed().startsWith('{'))
        return ParseChromiumBookmarks(file.bytes);
    return ParseBookmarkHtml(file.bytes);
}
}  // namespace

bool BookmarkTransfer::ImportBookmarkFile(const QString& path)
{
    // A file that is no regular file is refused before anything is shown.
    const FileReadResult probe = ReadRegularFile(path, 0);
    // The limit of 0 makes this a test without reading the content: TooLarge only says that the
    // file is not empty, so it passes like Ok.
    if (probe.status != FileStatus::Ok && probe.status != FileStatus::TooLarge) {
        tell(UnreadableFileText(path, probe.error));
        return false;
    }
    const bool state = m_services.monitor->pause();
    Run run;
    const QString target = favoritesPath();
    runImport(run, [path, target](Run& r, const std::atomic_bool& stop) {
        const BookmarkRead read = readBookmarkFile(path);
        if (!read.ok) {
            r.read = false;
            r.readError = read.error;
            return;
        }
        // Cancel during the reading has to be recorded here, since WriteBookmarkTree, which
        // otherwise sets the flag, is not reached.
        if (stop) {
            r.written.stopped = true;
            return;
        }
        r.total = CountBookmarkEntries(read.root);
        r.written = WriteBookmarkTree(read.root, target, stop, [&r](int done) { r.done = done; });
        r.written.queries += read.queries;
    });
    // A failed read leaves stopped at false, so read is tested as well. It is also the only one of
    // the two that gets a message; a cancelled import ends silently.
    if (run.read && !run.written.stopped)
        finishImport(run.written);
    m_services.monitor->resume(state);
    if (!run.read) {
        tell(MessageText("sBookmarksNotRead").arg(QDir::toNativeSeparators(path), run.readError));
        return false;
    }
    if (run.written.stopped)
        return false;
    tell(summary(run.written.added, run.written.queries, run.written.unwritten, run.written.error));
    return true;
}

// Lists through a scratch model, so that exporting does not load folders in the shown one; the
// sort setting is copied to keep the same order.
BookmarkItem BookmarkTransfer::BookmarksOfFolder() const
{
    BookmarkItem root;
    root.folder = true;
    FavoritesModel scratch(favoritesPath());
    scratch.setSortByName(m_model.sortByName());
    // Each folder once: a link inside the folder that leads back up does not loop.
    QSet<QString> seen;
    struct Job {
        FavoriteNode* node;
        BookmarkItem* item;
        int depth;
    };
    std::vector<Job> jobs{{scratch.root(), &root, 0}};
    while (!jobs.empty()) {
        const Job job = jobs.back();
        jobs.pop_back();
        const QString canonical = QFileInfo(scratch.pathOf(job.node)).canonicalFilePath();
        // A folder that is gone, already visited or unreadable keeps its item in the tree, but
        // without contents.
        if (canonical.isEmpty() || seen.contains(canonical) || !scratch.list(job.node))
            continue;
        seen.insert(canonical);
        // The items of the folder are all made before any is handed on, so that the places
        // handed on stay where they are.
        std::vector<std::pair<FavoriteNode*, size_t>> subfolders;
        for (const auto& child : job.node->children) {
            if (child->isFolder()) {
                // The index is noted instead of a pointer, because adding further children may
                // move the items.
                subfolders.emplace_back(child.get(), job.item->children.size());
                job.item->children.push_back(BookmarkItem{child->name, QString(), true, {}});
            } else if (child->isFavorite() && scratch.resolve(child.get())) {
                job.item->children.push_back(BookmarkItem{child->name, child->url, false, {}});
            }
        }
        // The root has depth 0, so folders are filled down to kMaxBookmarkDepth - 1; those one
        // level deeper are exported empty.
        if (job.depth + 1 >= kMaxBookmarkDepth)
            continue;
        for (const auto& [node, index] : subfolders)
            jobs.push_back({node, &job.item->children[index], job.depth + 1});
    }
    return root;
}

bool BookmarkTransfer::ExportBookmarkFile(const QString& path)
{
    const FileWriteResult written = WriteFileAtomically(path, BookmarkHtmlText(BookmarksOfFolder()));
    if (!written.ok())
        tell(MessageText("sFavoritesNotExported").arg(QDir::toNativeSeparators(path), written.error));
    return written.ok();
}

void BookmarkTransfer::ImportFromOtherBrowsers(const QString& homeFolder)
{
    const QList<BookmarkStore> stores = FindBookmarkStores(homeFolder);
    if (stores.isEmpty()) {
        tell(MessageText("sNoOtherBrowsers"));
        return;
    }
    QStringList labels;
    for (const BookmarkStore& store : stores)
        labels << store.label;
    // Without prompts nobody can agree, so nothing is imported.
    if (!m_services.prompts
        || !m_services.prompts->askYesNo(m_services.window,
                                         tr("Import the bookmarks of %1 into the favorites? Each goes into a "
                                            "folder of its own.")
                                             .arg(labels.join(tr(", ")))))
        return;
    // Paused only after the answer, so the monitor keeps working while the question is open.
    const bool state = m_services.monitor->pause();
    Run run;
    const QString target = favoritesPath();
    runImport(run, [stores, target](Run& r, const std::atomic_bool& stop) {
        // Each store goes into a folder of its own, all in one import.
        BookmarkItem wrapper;
        wrapper.folder = true;
        int queries = 0;
        for (const BookmarkStore& store : stores) {
            // The readers are not given the flag, so a stop takes effect between stores.
            if (stop) {
                r.written.stopped = true;
                return;
            }
            BookmarkRead read;
            if (store.kind == BookmarkStore::Kind::Firefox) {
                read = ReadFirefoxPlaces(store.path);
            } else {
                const FileReadResult file = ReadRegularFile(store.path, kMaxDataFileBytes);
                read = file.ok() ? ParseChromiumBookmarks(file.bytes) : BookmarkRead{false, file.error, {}, 0};
            }
            // One unreadable store does not end the import; its label and reason are added to the
            // closing message.
            if (!read.ok) {
                r.unread << store.label + QStringLiteral(" (") + read.error + QLatin1Char(')');
                continue;
            }
            // Summed in a local because the assignment of WriteBookmarkTree's result replaces
            // r.written as a whole.
            queries += read.queries;
            BookmarkItem folder = std::move(read.root);
            // The label becomes the folder's name in the favorites. If a folder of that name is
            // there already, the bookmarks are merged into it.
            folder.title = store.label;
            wrapper.children.push_back(std::move(folder));
        }
        r.total = CountBookmarkEntries(wrapper);
        r.written = WriteBookmarkTree(wrapper, target, stop, [&r](int done) { r.done = done; });
        r.written.queries += queries;
    });
    if (!run.written.stopped)
        finishImport(run.written);
    m_services.monitor->resume(state);
    if (run.written.stopped)
        return;
    QString text = summary(run.written.added, run.written.queries, run.written.unwritten, run.written.error);
    if (!run.unread.isEmpty())
        text += QLatin1Char(' ') + tr("Not read: %1.").arg(run.unread.join(tr("; ")));
    tell(text);
}
