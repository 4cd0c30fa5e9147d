/*
 * Walks a bookmark tree breadth first and writes it to disk folder by folder. A queued job pairs a
 * tree folder with its directory; titles become file names, FolderNames finds a free one, and what
 * is made goes into a log. The state kept per path lets two tree folders that land in one
 * directory share its taken names and known addresses. At the end the directories are synced, and
 * a stop or a failed sync undoes the log backwards.
 */
#include "finding/BookmarkImportWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <deque>
#include <memory>

namespace {
// A bookmark's address longer than this is no address people keep (and would be a huge file).
constexpr qsizetype kMaxImportedUrl = 32 * 1024;
// How often a name is claimed again when another program takes it in between.
constexpr int kClaimAttempts = 3;

QString text(const char* source)
{
    return QCoreApplication::translate("BookmarkTransfer", source);
}

// One folder the run writes into.
struct FolderState {
    QString path;
    FolderNames names;
    QHash<QString, QString> favorites;  // file name → address; null until read
    QSet<QString> folders;
    size_t resultIndex = 0;
};
}  // namespace

// The dot is looked at after the loop, so a NUL in front of it does not hide it. ".net/C" comes
// out as U+2024, "net", U+2215, "C". Spaces are kept, so a title of blanks is not empty.
QString ImportedEntryName(const QString& title)
{
    QString name;
    name.reserve(title.size());
    for (const QChar c : title) {
        if (c == QLatin1Char('/'))
            name.append(QChar(0x2215));
        else if (!c.isNull())
            name.append(c);
    }
    if (name.startsWith(QLatin1Char('.')))
        name[0] = QChar(0x2024);
    return name;
}

FolderNames::FolderNames(const QString& folderPath)
{
    // Hidden and System also bring in dot files and dangling links, which occupy a name as well.
    const QStringList names =
        QDir(folderPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    m_taken = QSet<QString>(names.begin(), names.end());
}

// Number 0 stands for the plain name. With "News.url" and "News (1).url" on disk, the first claim
// of "News" tries 0, 1 and 2 and answers "News (2).url"; the next one starts at 3. A name stays
// taken even if the caller then fails to create the file, so a repeated call moves on.
QString FolderNames::claim(const QString& base, const QString& extension)
{
    const QString key = base + extension;
    int number = m_next.value(key, 0);
    for (;; ++number) {
        ++m_tries;
        const QString name = number == 0 ? FitFileName(base, extension)
                                         : FitFileName(base, QStringLiteral(" (%1)").arg(number) + extension);
        if (!m_taken.contains(name)) {
            m_taken.insert(name);
            m_next.insert(key, number + 1);
            return name;
        }
    }
}

// Uses its own stack, so a deep tree costs no call depth. The root is not counted: a root with one
// bookmark and a folder of two gives 4. Entries the writer skips are included.
int CountBookmarkEntries(const BookmarkItem& root)
{
    int count = 0;
    std::vector<const BookmarkItem*> pending{&root};
    while (!pending.empty()) {
        const BookmarkItem* item = pending.back();
        pending.pop_back();
        for (const BookmarkItem& child : item->children) {
            ++count;
            if (child.folder)
                pending.push_back(&child);
        }
    }
    return count;
}

BookmarkWriteResult WriteBookmarkTree(const BookmarkItem& root, const QString& folderPath,
                                      const std::atomic_bool& stop, const std::function<void(int)>& progress)
{
    BookmarkWriteResult result;
    // Everything made, in the order it was made: a stopped run removes it, last first.
    struct Made {
        QString path;
        bool folder;
    };
    std::vector<Made> made;
    // Shared pointers keep a FolderState at its address while the hash grows, so references from
    // stateOf stay valid.
    QHash<QString, std::shared_ptr<FolderState>> states;
    auto stateOf = [&](const QString& path, bool isNew) -> FolderState& {
        auto& state = states[path];
        if (!state) {
            state = std::make_shared<FolderState>();
            state->path = path;
            state->resultIndex = result.folders.size();
            BookmarkWriteResult::Folder folder;
            folder.path = path;
            // A directory made by this run starts empty and needs no listing. When a second folder
            // of the same title merges into it, that job has isNew false but comes later in the
            // queue and finds the state already there.
            if (!isNew) {
                state->names = FolderNames(path);
                folder.before = ListFavoritesFolder(path).entries;
                for (const FavoriteEntry& entry : folder.before) {
                    if (entry.folder)
                        state->folders.insert(entry.fileName);
                    else
                        state->favorites.insert(entry.fileName, QString());
                }
            }
            result.folders.push_back(std::move(folder));
        }
        return *state;
    };
    auto refuse = [&](const QString& reason) {
        ++result.unwritten;
        if (result.error.isEmpty())
            result.error = reason;
    };

    struct Job {
        const BookmarkItem* item;
        QString path;
        bool isNew;
    };
    const QString top = QDir::cleanPath(folderPath);
    std::deque<Job> jobs;
    bool topIsNew = false;
    // A missing target is made and logged like any other folder, so undoing the run removes it
    // too.
    if (!QFileInfo(top).isDir()) {
        QString reason;
        if (MakeFavoritesFolder(top, &reason)) {
            made.push_back({top, true});
            topIsNew = true;
        } else {
            refuse(reason);
            return result;
        }
    }
    jobs.push_back({&root, top, topIsNew});
    int done = 0;
    while (!jobs.empty() && !result.stopped) {
        const Job job = jobs.front();
        jobs.pop_front();
        FolderState& state = stateOf(job.path, job.isNew);
        for (const BookmarkItem& item : job.item->children) {
            // Relaxed order is enough, as the flag announces no other data.
            if (stop.load(std::memory_order_relaxed)) {
                result.stopped = true;
                break;
            }
            // Counted before the skips below, so that a full run reaches the total of
            // CountBookmarkEntries.
            if (progress)
                progress(++done);
            if (item.folder) {
                QString name = ImportedEntryName(item.title);
                if (name.isEmpty())
                    name = text("Imported Folder");
                // A folder of the same name takes the bookmarks in; a file of that name does not.
                const QString plain = FitFileName(name, QString());
                if (state.folders.contains(plain)) {
                    jobs.push_back({&item, job.path + QLatin1Char('/') + plain, false});
                    continue;
                }
                const QString fileName = state.names.claim(name, QString());
                const QString path = job.path + QLatin1Char('/') + fileName;
                QString reason;
                if (!MakeFavoritesFolder(path, &reason)) {
                    refuse(reason);
                    continue;
                }
                // Logged before its contents, so that the backward removal takes the contents
                // first and rmdir finds the folder empty.
                made.push_back({path, true});
                state.folders.insert(fileName);
                result.folders[state.resultIndex].made << fileName;
                jobs.push_back({&item, path, true});
                continue;
            }
            const QString url = item.url.trimmed();
            if (url.isEmpty() || url.size() > kMaxImportedUrl)
                continue;
            if (IsBookmarkQuery(url)) {
                ++result.queries;
                continue;
            }
            QString name = ImportedEntryName(item.title);
            if (name.isEmpty())
                name = ImportedEntryName(FavoriteNameOfAddress(url));
            if (name.isEmpty())
                name = text("Favorite");
            // The same favorite is not imported twice.
            const QString plain = FitFileName(name, QStringLiteral(".url"));
            // The comparison is with the entry that has the unnumbered name. If "News.url" holds
            // address A, another "News" for A is skipped, and one for B becomes "News (1).url" if
            // that is free. An address already on disk is read when first compared.
            if (const auto known = state.favorites.find(plain); known != state.favorites.end()) {
                if (known->isNull())
                    *known = ReadFavoriteShortcut(job.path + QLatin1Char('/') + plain).url;
                if (*known == url)
                    continue;
            }
            bool written = false;
            QString reason;
            for (int attempt = 0; attempt < kClaimAttempts && !written; ++attempt) {
                const QString fileName = state.names.claim(name, QStringLiteral(".url"));
                const QString path = job.path + QLatin1Char('/') + fileName;
                // Another program may have made an entry of that name meanwhile: the next name.
                written = WriteNewInternetShortcut(path, url, &reason, true);
                if (written) {
                    made.push_back({path, false});
                    state.favorites.insert(fileName, url);
                    result.folders[state.resultIndex].made << fileName;
                    ++result.added;
                } else if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
                    // The link test is needed because exists() follows links and answers false for
                    // a dangling one, which still blocks the name. The failed name stays claimed,
                    // so the next attempt gets another.
                    continue;
                } else {
                    break;
                }
            }
            if (!written)
                refuse(reason);
        }
    }
    for (const auto& state : std::as_const(states))
        result.nameTries += state->names.tries();
    // The names are made lasting once per folder instead of twice for each file. A disk that
    // could not keep them keeps none of them.
    QString reason;
    bool lost = false;
    if (!result.stopped && !made.empty()) {
        // The parent is synced as well because the target itself may be new, and its name is an
        // entry there.
        QStringList folders{QFileInfo(top).absolutePath()};
        for (const BookmarkWriteResult::Folder& folder : result.folders)
            if (!folder.made.isEmpty())
                folders << folder.path;
        for (const QString& folder : std::as_const(folders))
            if (!SyncFolder(folder, &reason) && !lost) {
                // Charged once, at the first folder that fails: with 40 added and 2 refused,
                // unwritten becomes 42 and added ends at 0.
                result.unwritten += result.added;
                result.error = reason;
                lost = true;
            }
    }
    if (result.stopped || lost) {
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            // rmdir removes only empty folders, so one that another program has put something into
            // stays.
            if (it->folder)
                QDir().rmdir(it->path);
            else
                QFile::remove(it->path);
        }
        result.added = 0;
        result.folders.clear();
    }
    return result;
}
