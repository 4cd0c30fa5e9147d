#include "platform/FavoritesFolder.h"

#include "platform/FileNames.h"
#include "platform/Shell.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void setError(QString* out, const QString& text)
{
    if (out)
        *out = text;
}

bool entryExists(const QString& path)
{
    // A dangling link is an entry too: it must not be replaced either.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

QCollator& nameCollator()
{
    thread_local QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// Renames without ever replacing what is at the target, in one system call where the file
// system allows it.
bool renameNoReplace(const QString& from, const QString& to, QString* error)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    const int failure = errno;
    if (failure != EINVAL && failure != ENOSYS) {
        setError(error, systemReason(failure));
        return false;
    }
    // A file system without the no-replace rename: check, then rename.
    if (entryExists(to)) {
        setError(error, systemReason(EEXIST));
        return false;
    }
    if (std::rename(source.constData(), target.constData()) == 0)
        return true;
    setError(error, systemReason(errno));
    return false;
}

bool copyTree(const QString& from, const QString& to, QString* error, int depth)
{
    const QFileInfo source(from);
    if (source.isSymLink() || (!source.isDir() && !source.isFile())) {
        // A link inside a copied folder is left out: following it could copy anything on disk
        // or loop for ever.
        return true;
    }
    if (source.isFile()) {
        QFile file(from);
        if (!file.copy(to)) {
            setError(error, file.errorString());
            return false;
        }
        return true;
    }
    if (depth > 64) {
        setError(error, QStringLiteral("the folders are nested too deep"));
        return false;
    }
    if (!QDir().mkdir(to)) {
        setError(error, systemReason(entryExists(to) ? EEXIST : EACCES));
        return false;
    }
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (!copyTree(it.filePath(), to + QLatin1Char('/') + it.fileName(), error, depth + 1))
            return false;
    }
    return true;
}

bool removeTree(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

}  // namespace

FavoritesListing ListFavoritesFolder(const QString& folderPath)
{
    FavoritesListing listing;
    const QFileInfo folder(folderPath);
    if (!folder.isDir()) {
        listing.error = folder.exists() ? QStringLiteral("it is not a folder") : systemReason(ENOENT);
        return listing;
    }
    if (!folder.isReadable() || !folder.isExecutable()) {
        listing.error = systemReason(EACCES);
        return listing;
    }
    QDirIterator it(folderPath, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = info.fileName();
        if (info.isDir())
            listing.entries.append({name, true});
        else if (IsFavoriteFileName(name))
            listing.entries.append({name, false});
    }
    listing.ok = true;
    return listing;
}

bool IsFavoriteFileName(const QString& fileName)
{
    return fileName.size() > 4 && fileName.endsWith(QLatin1String(".url"), Qt::CaseInsensitive);
}

QString FavoriteDisplayName(const FavoriteEntry& entry)
{
    if (entry.folder || !IsFavoriteFileName(entry.fileName))
        return entry.fileName;
    return entry.fileName.left(entry.fileName.size() - 4);
}

int CompareFavoriteNames(const FavoriteEntry& a, const FavoriteEntry& b)
{
    if (a.folder != b.folder)
        return a.folder ? -1 : 1;
    const int byName = nameCollator().compare(FavoriteSortText(FavoriteDisplayName(a)),
                                              FavoriteSortText(FavoriteDisplayName(b)));
    if (byName != 0)
        return byName;
    // Names that sort alike ("a" and "A" on a case-sensitive disk) still have one order.
    return QString::compare(a.fileName, b.fileName);
}

QString FavoriteSortText(const QString& name)
{
    QString text;
    text.reserve(name.size() + 8);
    for (qsizetype i = 0; i < name.size();) {
        if (!name[i].isDigit() || name[i].unicode() > 0x7f) {
            text.append(name[i++]);
            continue;
        }
        qsizetype end = i;
        while (end < name.size() && name[end].isDigit() && name[end].unicode() <= 0x7f)
            ++end;
        const qsizetype digits = end - i;
        if (digits < 20)
            text.append(QString(20 - digits, QLatin1Char('0')));
        text.append(QStringView(name).mid(i, digits));
        i = end;
    }
    // Case is folded here as well: not every collator of the system can ignore it.
    return text.toCaseFolded();
}

QByteArray InternetShortcutText(const QString& url)
{
    const QString text = url.trimmed();
    if (text.isEmpty() || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return QByteArray();
    return QByteArrayLiteral("[InternetShortcut]\r\nURL=") + text.toUtf8() + QByteArrayLiteral("\r\n");
}

bool WriteNewInternetShortcut(const QString& path, const QString& url, QString* error, bool syncLater)
{
    const QByteArray text = InternetShortcutText(url);
    if (text.isNull()) {
        setError(error, QStringLiteral("the address cannot be kept in a shortcut"));
        return false;
    }
    if (entryExists(path)) {
        setError(error, systemReason(EEXIST));
        return false;
    }
    const FileWriteResult written = syncLater ? WriteFileAtomicallySyncLater(path, text) : WriteFileAtomically(path, text);
    if (!written.ok())
        setError(error, written.error);
    return written.ok();
}

QString CleanTitle(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text)
        if (!QStringView(u"\"*/:<>?\\|").contains(c))
            result.append(c);
    return result;
}

QString FavoriteNameOfAddress(const QString& url)
{
    const QString host = QUrl(url).host();
    return ValidFavoriteName(host.isEmpty() ? url.left(60) : host);
}

QString ValidFavoriteName(const QString& text)
{
    QString name;
    name.reserve(text.size());
    for (const QChar c : CleanTitle(text)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Format)
            continue;
        name.append(c);
    }
    // Leading spaces and trailing dots or spaces are lost on the system the favorites came from.
    qsizetype start = 0;
    while (start < name.size() && name.at(start).isSpace())
        ++start;
    name = name.mid(start);
    while (!name.isEmpty() && (name.back() == QLatin1Char('.') || name.back().isSpace()))
        name.chop(1);
    // A name the file system takes: at most 255 bytes, cut between characters.
    if (FileNameBytes(name) > kMaxFileNameBytes) {
        name = FitFileName(name);
        while (!name.isEmpty() && (name.back() == QLatin1Char('.') || name.back().isSpace()))
            name.chop(1);
    }
    return name;
}

QString UniqueEntryName(const QString& folderPath, const QString& base, const QString& extension)
{
    const QString folder = folderPath.endsWith(QLatin1Char('/')) ? folderPath : folderPath + QLatin1Char('/');
    // A long base is cut so that the name, its number and its extension fit the file system.
    QString name = FitFileName(base, extension);
    for (int number = 1; entryExists(folder + name); ++number)
        name = FitFileName(base, QStringLiteral(" (%1)").arg(number) + extension);
    return name;
}

bool MakeFavoritesFolder(const QString& path, QString* error)
{
    if (entryExists(path)) {
        setError(error, systemReason(EEXIST));
        return false;
    }
    if (QDir().mkpath(path))
        return true;
    setError(error, systemReason(EACCES));
    return false;
}

bool RenameEntry(const QString& from, const QString& to, QString* error)
{
    if (!entryExists(from)) {
        setError(error, systemReason(ENOENT));
        return false;
    }
    return renameNoReplace(from, to, error);
}

bool CopyEntry(const QString& from, const QString& to, QString* error)
{
    if (!entryExists(from)) {
        setError(error, systemReason(ENOENT));
        return false;
    }
    if (entryExists(to)) {
        setError(error, systemReason(EEXIST));
        return false;
    }
    if (copyTree(from, to, error, 0))
        return true;
    // Half a copy is not left behind.
    if (entryExists(to))
        removeTree(to);
    return false;
}

bool MoveEntry(const QString& from, const QString& to, QString* error)
{
    if (!entryExists(from)) {
        setError(error, systemReason(ENOENT));
        return false;
    }
    QString reason;
    if (renameNoReplace(from, to, &reason))
        return true;
    if (errno != EXDEV) {
        setError(error, reason);
        return false;
    }
    if (!CopyEntry(from, to, error))
        return false;
    removeTree(from);
    return true;
}

bool TrashEntry(const QString& path, QString* error)
{
    QFile file(path);
    if (file.moveToTrash())
        return true;
    setError(error, file.errorString().isEmpty() ? systemReason(EACCES) : file.errorString());
    return false;
}

bool SeedFavoritesFolder(const QString& favoritesPath, const QString& linksName)
{
    if (entryExists(favoritesPath))
        return false;
    const QString links = favoritesPath + QLatin1Char('/') + linksName;
    if (!QDir().mkpath(links))
        return false;
    const struct {
        const char* file;
        const char* url;
        bool inLinks;
    } seeds[] = {
        {"Debian.url", "https://www.debian.org/", false},
        {"Wikipedia.url", "https://www.wikipedia.org/", false},
        {"Qt Documentation.url", "https://doc.qt.io/", false},
        {"Web Search.url", "https://duckduckgo.com/", true},
        {"Debian News.url", "https://www.debian.org/News/", true},
    };
    for (const auto& seed : seeds)
        WriteNewInternetShortcut((seed.inLinks ? links : favoritesPath) + QLatin1Char('/') + QString::fromUtf8(seed.file),
                                 QString::fromLatin1(seed.url));
    return true;
}

// ---------------------------------------------------------------------------------------------

FolderMonitor::FolderMonitor(QObject* parent)
    : QObject(parent), m_watcher(new QFileSystemWatcher(this)), m_burst(new QTimer(this))
{
    // Changes come in bursts (a program writes a file in several steps): one report each.
    m_burst->setSingleShot(true);
    m_burst->setInterval(50);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderMonitor::noteChange);
    connect(m_burst, &QTimer::timeout, this, &FolderMonitor::reportChanges);
}

FolderMonitor::~FolderMonitor() = default;

void FolderMonitor::watch(const QStringList& folders)
{
    const QStringList current = m_watcher->directories();
    const QSet<QString> wanted(folders.begin(), folders.end());
    QStringList gone;
    for (const QString& folder : current)
        if (!wanted.contains(folder))
            gone << folder;
    if (!gone.isEmpty())
        m_watcher->removePaths(gone);
    const QSet<QString> have(current.begin(), current.end());
    QStringList added;
    for (const QString& folder : wanted)
        if (!have.contains(folder) && QFileInfo(folder).isDir())
            added << folder;
    if (!added.isEmpty())
        m_watcher->addPaths(added);
}

QStringList FolderMonitor::watched() const
{
    return m_watcher->directories();
}

void FolderMonitor::setActive(bool active)
{
    m_active = active;
    if (active && !m_changed.isEmpty())
        m_burst->start();
}

void FolderMonitor::noteChange(const QString& path)
{
    m_changed.insert(path);
    if (m_active)
        m_burst->start();
}

void FolderMonitor::reportChanges()
{
    if (!m_active)
        return;
    const QSet<QString> changed = std::exchange(m_changed, {});
    for (const QString& path : changed)
        emit folderChanged(path);
}
