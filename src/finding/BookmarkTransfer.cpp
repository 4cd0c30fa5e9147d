/*
 * Moves bookmarks between trees of BookmarkItem and the shortcut files of the Favorites folder.
 * The import paths read a file or a browser's store into a tree and pass it to ImportBookmarks,
 * which writes folders and shortcuts, saves their order and refreshes the shown model. Export goes
 * the other way: BookmarksOfFolder builds a tree from disk and its HTML text is written to a file.
 * Both directions list folders in a scratch FavoritesModel, so the shown model's unlisted folders
 * are not listed by this work. The folder monitor is paused while an import writes.
 */
#include "finding/BookmarkTransfer.h"

#include "app/MessageTexts.h"
#include "app/SettingsStore.h"
#include "app/TextHelpers.h"
#include "finding/FavoritesModel.h"
#include "finding/FavoritesMonitor.h"
#include "platform/BookmarkFiles.h"
#include "platform/FavoritesFolder.h"
#include "platform/Prompts.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>

#include <vector>

namespace {
// A bookmark's address longer than this is no address people keep (and would be a huge file).
constexpr qsizetype kMaxImportedUrl = 32 * 1024;
}  // namespace

BookmarkTransfer::BookmarkTransfer(Services services, QObject* parent)
    : QObject(parent), m_services(services), m_model(*services.model)
{
}

QString BookmarkTransfer::favoritesPath() const
{
    return m_model.favoritesPath();
}

// Without a Prompts service the message is dropped and the work goes on.
void BookmarkTransfer::tell(const QString& text) const
{
    if (m_services.prompts)
        m_services.prompts->inform(m_services.window, text);
}

bool BookmarkTransfer::ImportBookmarks(const BookmarkItem& root, const QString& folderPath, int* added)
{
    int count = 0;
    // The monitor stays paused for the whole import; the state returned here goes back to resume()
    // at the end. The loop below leaves a job with continue and not with return, so that resume()
    // is reached.
    const bool state = m_services.monitor->pause();
    // The folders are listed in a model of their own, which also writes their orders: what was
    // there keeps its place, what is imported follows in the order of the import.
    FavoritesModel scratch(favoritesPath());
    QStringList touched;
    struct Job {
        const BookmarkItem* item;
        QString path;
    };
    // Folders wait on a stack instead of recursion, so deep trees do not use up the call stack.
    // The last folder pushed is handled first; this does not change the saved order, which is
    // gathered within one folder at a time.
    std::vector<Job> jobs{{&root, QDir::cleanPath(folderPath)}};
    while (!jobs.empty()) {
        const Job job = jobs.back();
        jobs.pop_back();
        // A folder that cannot be made drops its job, and with it the bookmarks below it; the
        // other jobs continue.
        if (!QFileInfo(job.path).isDir() && !MakeFavoritesFolder(job.path))
            continue;
        // The names and addresses already in the folder: the same favorite is not imported twice.
        QHash<QString, QString> existing;
        QSet<QString> folders;
        for (const FavoriteEntry& entry : ListFavoritesFolder(job.path).entries) {
            if (entry.folder)
                folders.insert(entry.fileName);
            else
                existing.insert(entry.fileName, QString());
        }
        QStringList order;
        for (const BookmarkItem& item : job.item->children) {
            if (item.folder) {
                QString name = ValidFavoriteName(item.title);
                // The title can lose all its characters on the way to a valid name, so a fallback
                // is needed here as for the favorites below.
                if (name.isEmpty())
                    name = tr("Imported Folder");
                // A folder of the same name takes the bookmarks in; a file of that name does not.
                if (!folders.contains(name))
                    name = UniqueEntryName(job.path, name, QString());
                // Only a folder made here enters the order. One that was there before takes in the
                // bookmarks but keeps its old place among its siblings.
                if (!folders.contains(name) && MakeFavoritesFolder(job.path + QLatin1Char('/') + name)) {
                    folders.insert(name);
                    order << name;
                }
                // False when the folder could not be made; its whole subtree is then left out.
                if (folders.contains(name))
                    jobs.push_back({&item, job.path + QLatin1Char('/') + name});
                continue;
            }
            if (item.url.isEmpty() || item.url.size() > kMaxImportedUrl)
                continue;
            QString name = ValidFavoriteName(item.title);
            if (name.isEmpty())
                name = FavoriteNameOfAddress(item.url);
            if (name.isEmpty())
                name = tr("Favorite");
            const QString plain = name + QStringLiteral(".url");
            // The same name with the same address is skipped; the same name with another address
            // is written under a free name. For example, with "News.url" present, an imported
            // "News" is dropped if the addresses agree and otherwise gets a new file name.
            if (existing.contains(plain)) {
                QString& known = existing[plain];
                if (known.isNull())
                    known = ReadFavoriteShortcut(job.path + QLatin1Char('/') + plain).url;
                if (known == item.url.trimmed())
                    continue;
            }
            const QString fileName = UniqueEntryName(job.path, name, QStringLiteral(".url"));
            if (WriteNewInternetShortcut(job.path + QLatin1Char('/') + fileName, item.url)) {
                // Recorded at once, so a second identical bookmark later in the same import is
                // recognized too. The address is stored trimmed because the comparison above trims
                // its side.
                existing.insert(fileName, item.url.trimmed());
                order << fileName;
                ++count;
            }
        }
        // Nothing new in this folder: its saved order is left as it was and it needs no refresh.
        // Its subfolders are already on the stack.
        if (order.isEmpty())
            continue;
        touched << job.path;
        // The folder's order: what it showed before, then the imported entries as they came.
        FavoriteNode* node = scratch.root();
        // Gives "." for the Favorites folder itself, a path such as "A/B" below it, and a start of
        // ".." outside it. In the last case the files stay written but no order is saved.
        const QString relative = QDir(favoritesPath()).relativeFilePath(job.path);
        bool found = scratch.list(node);
        if (relative != QLatin1String(".") && !relative.startsWith(QLatin1String(".."))) {
            // findChild can find a child once its parent is listed, so the walk lists level by
            // level: for "A/B" the root, then A, then B. The scratch model reads the disk here,
            // after the writing, and so sees the new entries.
            for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
                node = found ? scratch.findChild(node, part) : nullptr;
                found = node && scratch.list(node);
            }
        } else if (relative.startsWith(QLatin1String(".."))) {
            found = false;
        }
        if (!found)
            continue;
        const QSet<QString> imported(order.begin(), order.end());
        // Counts the entries that were there before; the imported ones are placed behind them.
        // With two old entries, the first import goes to place 2 and the next to place 3.
        int place = 0;
        for (const auto& child : node->children)
            if (!imported.contains(child->fileName))
                ++place;
        for (const QString& name : order)
            if (FavoriteNode* child = scratch.findChild(node, name))
                scratch.moveNode(child, node, place++);
        scratch.saveOrder(node, false);
    }
    FlushSettings();
    // A folder not yet listed in the shown model is skipped, as it reads the disk when it is first
    // listed. The node is looked up again for each path, so no pointer is kept across a refresh.
    for (const QString& path : touched)
        if (FavoriteNode* node = m_model.nodeForPath(path); node && node->loaded)
            m_model.refresh(node);
    if (FavoriteNode* root = m_model.root(); root->loaded)
        m_model.refresh(root);
    m_services.monitor->resume(state);
    if (added)
        *added = count;
    return true;
}

bool BookmarkTransfer::ImportBookmarkFile(const QString& path)
{
    BookmarkRead read;
    // The format is told by content and not by file extension: the SQLite header, then a first "{"
    // after any white space for Chromium's JSON, and HTML for the rest. The size limit would shut
    // out a big places database, so a file of that name goes to the Firefox reader even when too
    // large to be read whole.
    const FileReadResult file = ReadRegularFile(path, kMaxDataFileBytes);
    if (file.status == FileStatus::TooLarge && QFileInfo(path).fileName() == QLatin1String("places.sqlite")) {
        read = ReadFirefoxPlaces(path);
    } else if (!file.ok()) {
        tell(UnreadableFileText(path, file.error));
        return false;
    } else if (file.bytes.startsWith(QByteArrayLiteral("SQLite format 3"))) {
        read = ReadFirefoxPlaces(path);
    } else if (file.bytes.trimmed().startsWith('{')) {
        read = ParseChromiumBookmarks(file.bytes);
    } else {
        read = ParseBookmarkHtml(file.bytes);
    }
    if (!read.ok) {
        tell(MessageText("sBookmarksNotRead").arg(QDir::toNativeSeparators(path), read.error));
        return false;
    }
    // A file that was read but added nothing new still counts as a success and reports 0.
    int added = 0;
    ImportBookmarks(read.root, favoritesPath(), &added);
    tell(tr("%n favorite(s) were imported.", nullptr, added));
    return true;
}

BookmarkItem BookmarkTransfer::BookmarksOfFolder() const
{
    BookmarkItem root;
    root.folder = true;
    FavoritesModel scratch(favoritesPath());
    // The scratch model takes over the sort setting, so the export has the order the tree shows.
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
        // The canonical path resolves links, so a folder reached by two ways has one key. It is
        // empty when the folder does not exist.
        const QString canonical = QFileInfo(scratch.pathOf(job.node)).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical) || !scratch.list(job.node))
            continue;
        seen.insert(canonical);
        // The items of the folder are all made before any is handed on, so that the places
        // handed on stay where they are.
        std::vector<std::pair<FavoriteNode*, size_t>> subfolders;
        for (const auto& child : job.node->children) {
            if (child->isFolder()) {
                // The size before push_back is the index of the new item: after two favorites, a
                // folder gets index 2. An index stays right when the vector grows and moves its
                // items, which a pointer would not.
                subfolders.emplace_back(child.get(), job.item->children.size());
                // A folder goes into the tree before it is read, so one that is skipped later
                // still appears, without children. A favorite that cannot be resolved is left out.
                job.item->children.push_back(BookmarkItem{child->name, QString(), true, {}});
            } else if (child->isFavorite() && scratch.resolve(child.get())) {
                job.item->children.push_back(BookmarkItem{child->name, child->url, false, {}});
            }
        }
        // Folders at the depth limit stay in the result as empty entries; this also bounds the
        // walk.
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
    // Without a way to ask, nothing is imported: the user's yes is required.
    if (!m_services.prompts
        || !m_services.prompts->askYesNo(m_services.window,
                                         tr("Import the bookmarks of %1 into the favorites? Each goes into a "
                                            "folder of its own.")
                                             .arg(labels.join(tr(", ")))))
        return;
    int total = 0;
    QStringList failed;
    // A store that cannot be read is noted for the closing message and the next one is still
    // tried.
    for (const BookmarkStore& store : stores) {
        BookmarkRead read;
        if (store.kind == BookmarkStore::Kind::Firefox) {
            read = ReadFirefoxPlaces(store.path);
        } else {
            const FileReadResult file = ReadRegularFile(store.path, kMaxDataFileBytes);
            read = file.ok() ? ParseChromiumBookmarks(file.bytes) : BookmarkRead{false, file.error, {}, 0};
        }
        if (!read.ok) {
            failed << store.label + QStringLiteral(" (") + read.error + QLatin1Char(')');
            continue;
        }
        // ImportBookmarks writes the children of the root it is given, not the root itself. The
        // browser's tree is therefore set one level down, in a folder named by the store's label,
        // which a later import finds again and fills further.
        BookmarkItem wrapper;
        wrapper.folder = true;
        BookmarkItem folder = std::move(read.root);
        folder.title = store.label;
        wrapper.children.push_back(std::move(folder));
        int added = 0;
        ImportBookmarks(wrapper, favoritesPath(), &added);
        total += added;
    }
    QString text = tr("%n favorite(s) were imported.", nullptr, total);
    if (!failed.isEmpty())
        text += QLatin1Char(' ') + tr("Not read: %1.").arg(failed.join(tr("; ")));
    tell(text);
}
