#include "finding/FavoritesModel.h"

#include "app/Icons.h"
#include "app/SettingsStore.h"
#include "platform/FavoritesFolder.h"
#include "app/MessageTexts.h"

#include <QCollator>
#include <QDir>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>

int FavoriteNode::imageIndex() const
{
    switch (kind) {
    case Kind::Favorite: return 0;
    case Kind::Placeholder: return -2;
    case Kind::Root:
    case Kind::Folder: return 1;
    }
    return 0;
}

QHash<QString, int> ParseFolderOrder(const QString& value)
{
    QHash<QString, int> order;
    const qsizetype n = value.size();
    // A record starts with ":" + ten digits + ":".
    auto recordAt = [&](qsizetype p) {
        if (p < 0 || p + 11 >= n || value[p] != u':' || value[p + 11] != u':')
            return false;
        for (qsizetype k = p + 1; k <= p + 10; ++k)
            if (value[k] < u'0' || value[k] > u'9')
                return false;
        return true;
    };
    qsizetype i = 0;
    while (i < n) {
        if (!recordAt(i)) {
            i = value.indexOf(u':', i + 1);
            if (i < 0)
                break;
            continue;
        }
        const qint64 position = QStringView(value).mid(i + 1, 10).toLongLong();
        const qsizetype start = i + 12;
        // The name ends at the ":" before the next record, or at the last ":" of the value; a
        // name may hold ":" itself.
        // Written values close each record with its own ":"; values edited by hand may share
        // it with the next record.
        qsizetype end = -1;
        qsizetype next = n;
        for (qsizetype q = value.indexOf(u':', start); q >= 0; q = value.indexOf(u':', q + 1)) {
            if (q == n - 1 || recordAt(q + 1)) {
                end = q;
                next = q + 1;
                break;
            }
            if (recordAt(q)) {
                end = q;
                next = q;
                break;
            }
        }
        if (end < 0)
            break;
        const QString name = value.mid(start, end - start);
        if (!name.isEmpty() && position <= std::numeric_limits<int>::max() && !order.contains(name))
            order.insert(name, int(position));
        i = next;
    }
    return order;
}

// ---------------------------------------------------------------------------------------------

FavoritesModel::FavoritesModel(QString favoritesPath, QObject* parent)
    : QAbstractItemModel(parent), m_path(std::move(favoritesPath))
{
    while (m_path.size() > 1 && m_path.endsWith(QLatin1Char('/')))
        m_path.chop(1);
    m_root = makeNode(FavoriteNode::Kind::Root, QString());
}

FavoritesModel::~FavoritesModel() = default;

std::unique_ptr<FavoriteNode> FavoritesModel::makeNode(FavoriteNode::Kind kind, const QString& fileName)
{
    auto node = std::make_unique<FavoriteNode>();
    node->kind = kind;
    node->id = m_nextId++;
    node->fileName = fileName;
    if (kind == FavoriteNode::Kind::Placeholder)
        node->name = MessageText("sEmpty");
    else
        node->name = FavoriteDisplayName({fileName, kind != FavoriteNode::Kind::Favorite});
    m_byId.insert(node->id, node.get());
    return node;
}

void FavoritesModel::addPlaceholder(FavoriteNode* folder)
{
    auto placeholder = makeNode(FavoriteNode::Kind::Placeholder, QString());
    placeholder->parent = folder;
    folder->children.push_back(std::move(placeholder));
    renumber(folder);
}

void FavoritesModel::forget(FavoriteNode* node)
{
    // Iterative: a deep tree must not run out of stack.
    std::vector<FavoriteNode*> pending{node};
    while (!pending.empty()) {
        FavoriteNode* next = pending.back();
        pending.pop_back();
        m_byId.remove(next->id);
        for (const auto& child : next->children)
            pending.push_back(child.get());
    }
}

void FavoritesModel::renumber(FavoriteNode* folder, int from)
{
    for (size_t i = size_t(std::max(from, 0)); i < folder->children.size(); ++i) {
        folder->children[i]->row = int(i);
        folder->children[i]->parent = folder;
    }
}

FavoriteNode* FavoritesModel::nodeOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return m_root.get();
    return static_cast<FavoriteNode*>(index.internalPointer());
}

QModelIndex FavoritesModel::indexOf(const FavoriteNode* node) const
{
    if (!node || node == m_root.get() || !node->parent)
        return QModelIndex();
    return createIndex(node->row, 0, const_cast<FavoriteNode*>(node));
}

FavoriteNode* FavoritesModel::findChild(const FavoriteNode* folder, const QString& fileName) const
{
    for (const auto& child : folder->children)
        if (!child->isPlaceholder() && child->fileName == fileName)
            return child.get();
    return nullptr;
}

FavoriteNode* FavoritesModel::nodeForPath(const QString& path) const
{
    const QString relative = QDir(m_path).relativeFilePath(path);
    FavoriteNode* node = m_root.get();
    if (relative.isEmpty() || relative == QLatin1String("."))
        return node;
    if (relative.startsWith(QLatin1String("..")))
        return nullptr;
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        node = findChild(node, part);
        if (!node)
            return nullptr;
    }
    return node;
}

QString FavoritesModel::pathOf(const FavoriteNode* node) const
{
    QStringList parts;
    for (const FavoriteNode* at = node; at && at != m_root.get(); at = at->parent)
        parts.prepend(at->fileName);
    return parts.isEmpty() ? m_path : m_path + QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

QString FavoritesModel::sectionName(const FavoriteNode* folder) const
{
    QStringList parts;
    for (const FavoriteNode* at = folder; at && at != m_root.get(); at = at->parent)
        parts.prepend(at->name);
    QString section = QStringLiteral("Favorites\\");
    for (const QString& part : parts)
        section += part + QLatin1Char('\\');
    return section;
}

// ---- Listing ----------------------------------------------------------------------------------

void FavoritesModel::readOrder(FavoriteNode* folder)
{
    QHash<QString, int> order;
    if (SettingsOpen()) {
        const QString value = ReadSectionValue(sectionName(folder), QStringLiteral("Order"), QString());
        if (!value.isEmpty())
            order = ParseFolderOrder(value);
    }
    for (const auto& child : folder->children)
        child->orderIndex = order.value(child->fileName, -1);
}

void FavoritesModel::sortChildren(std::vector<std::unique_ptr<FavoriteNode>>& children) const
{
    // Entries with a saved position come first in that order, the rest after them in the
    // desktop's name order; the keys are made once, so that a large folder sorts quickly.
    struct Key {
        std::unique_ptr<FavoriteNode> node;
        std::optional<QCollatorSortKey> name;
    };
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const bool byName = m_sortByName;
    // An entry with a position of its own needs no name key: a large folder whose order was
    // saved sorts without the collator.
    QSet<int> positions;
    QSet<int> shared;
    for (const auto& child : children) {
        if (byName || child->orderIndex < 0)
            continue;
        if (positions.contains(child->orderIndex))
            shared.insert(child->orderIndex);
        else
            positions.insert(child->orderIndex);
    }
    std::vector<Key> keys;
    keys.reserve(children.size());
    for (auto& child : children) {
        Key key{std::move(child), std::nullopt};
        if (byName || key.node->orderIndex < 0 || shared.contains(key.node->orderIndex))
            key.name.emplace(collator.sortKey(FavoriteSortText(key.node->name)));
        keys.push_back(std::move(key));
    }
    std::stable_sort(keys.begin(), keys.end(), [byName](const Key& a, const Key& b) {
        if (!byName) {
            const bool aSaved = a.node->orderIndex >= 0;
            const bool bSaved = b.node->orderIndex >= 0;
            if (aSaved != bSaved)
                return aSaved;
            if (aSaved && a.node->orderIndex != b.node->orderIndex)
                return a.node->orderIndex < b.node->orderIndex;
        }
        if (a.node->isFolder() != b.node->isFolder())
            return a.node->isFolder();
        const int byKey = a.name->compare(*b.name);
        if (byKey != 0)
            return byKey < 0;
        return a.node->fileName < b.node->fileName;
    });
    for (size_t i = 0; i < keys.size(); ++i)
        children[i] = std::move(keys[i].node);
}

bool FavoritesModel::list(FavoriteNode* folder)
{
    if (!folder || !folder->isFolder())
        return false;
    const FavoritesListing listing = ListFavoritesFolder(pathOf(folder));
    if (!listing.ok)
        return false;
    std::vector<std::unique_ptr<FavoriteNode>> fresh;
    fresh.reserve(size_t(listing.entries.size()));
    for (const FavoriteEntry& entry : listing.entries) {
        auto node = makeNode(entry.folder ? FavoriteNode::Kind::Folder : FavoriteNode::Kind::Favorite, entry.fileName);
        node->parent = folder;
        if (entry.folder)
            addPlaceholder(node.get());
        fresh.push_back(std::move(node));
    }
    // The order is read for the new children before they are in the tree.
    std::swap(folder->children, fresh);
    readOrder(folder);
    std::swap(folder->children, fresh);
    sortChildren(fresh);

    emit nodesRemoved();
    if (folder == m_root.get()) {
        beginResetModel();
        for (const auto& child : folder->children)
            forget(child.get());
        folder->children = std::move(fresh);
        renumber(folder);
        endResetModel();
    } else {
        const QModelIndex parentIndex = indexOf(folder);
        if (!folder->children.empty()) {
            beginRemoveRows(parentIndex, 0, folder->childCount() - 1);
            for (const auto& child : folder->children)
                forget(child.get());
            folder->children.clear();
            endRemoveRows();
        }
        if (!fresh.empty()) {
            beginInsertRows(parentIndex, 0, int(fresh.size()) - 1);
            folder->children = std::move(fresh);
            renumber(folder);
            endInsertRows();
        }
    }
    folder->loaded = true;
    emit folderListed(folder);
    emit folderChanged(folder);
    return true;
}

bool FavoritesModel::ensureListed(FavoriteNode* folder)
{
    if (!folder || !folder->isFolder())
        return false;
    return folder->loaded || list(folder);
}

bool FavoritesModel::refresh(FavoriteNode* folder)
{
    if (!folder || !folder->isFolder() || !folder->loaded)
        return true;
    const FavoritesListing listing = ListFavoritesFolder(pathOf(folder));
    if (!listing.ok)
        return false;
    QHash<QString, bool> onDisk;  // file name → is a folder
    onDisk.reserve(listing.entries.size());
    for (const FavoriteEntry& entry : listing.entries)
        onDisk.insert(entry.fileName, entry.folder);

    bool changed = false;
    const QModelIndex parentIndex = indexOf(folder);
    QSet<QString> kept;
    for (int row = folder->childCount() - 1; row >= 0; --row) {
        FavoriteNode* child = folder->child(row);
        const auto it = onDisk.constFind(child->fileName);
        if (it != onDisk.constEnd() && *it == child->isFolder() && !child->isPlaceholder()) {
            kept.insert(child->fileName);
            continue;
        }
        emit nodesRemoved();
        beginRemoveRows(parentIndex, row, row);
        forget(child);
        folder->children.erase(folder->children.begin() + row);
        renumber(folder, row);
        endRemoveRows();
        changed = true;
    }
    std::vector<std::unique_ptr<FavoriteNode>> added;
    for (const FavoriteEntry& entry : listing.entries) {
        if (kept.contains(entry.fileName))
            continue;
        auto node = makeNode(entry.folder ? FavoriteNode::Kind::Folder : FavoriteNode::Kind::Favorite, entry.fileName);
        if (entry.folder)
            addPlaceholder(node.get());
        added.push_back(std::move(node));
    }
    if (!added.empty()) {
        const int first = folder->childCount();
        beginInsertRows(parentIndex, first, first + int(added.size()) - 1);
        for (auto& node : added) {
            node->parent = folder;
            folder->children.push_back(std::move(node));
        }
        renumber(folder, first);
        endInsertRows();
        changed = true;
    }
    if (!changed)
        return true;
    readOrder(folder);
    std::vector<std::unique_ptr<FavoriteNode>> copy;
    for (auto& child : folder->children)
        copy.push_back(std::move(child));
    folder->children.clear();
    sortChildren(copy);
    applyOrder(folder, std::move(copy));
    emit folderChanged(folder);
    return true;
}

void FavoritesModel::applyOrder(FavoriteNode* folder, std::vector<std::unique_ptr<FavoriteNode>> ordered)
{
    QList<QPersistentModelIndex> parents;
    if (folder != m_root.get())
        parents << QPersistentModelIndex(indexOf(folder));
    emit layoutAboutToBeChanged(parents);
    const QModelIndexList persistent = persistentIndexList();
    std::vector<FavoriteNode*> nodes;
    nodes.reserve(size_t(persistent.size()));
    for (const QModelIndex& index : persistent)
        nodes.push_back(index.isValid() ? nodeOf(index) : nullptr);
    folder->children = std::move(ordered);
    renumber(folder);
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (qsizetype i = 0; i < persistent.size(); ++i) {
        FavoriteNode* node = nodes[size_t(i)];
        moved << (node ? createIndex(node->row, persistent[i].column(), node) : persistent[i]);
    }
    changePersistentIndexList(persistent, moved);
    emit layoutChanged(parents);
}

void FavoritesModel::unlist(FavoriteNode* folder)
{
    if (!folder || !folder->isFolder())
        return;
    emit nodesRemoved();
    if (folder == m_root.get()) {
        beginResetModel();
        for (const auto& child : folder->children)
            forget(child.get());
        folder->children.clear();
        folder->loaded = false;
        endResetModel();
        emit folderChanged(folder);
        return;
    }
    const QModelIndex parentIndex = indexOf(folder);
    if (!folder->children.empty()) {
        beginRemoveRows(parentIndex, 0, folder->childCount() - 1);
        for (const auto& child : folder->children)
            forget(child.get());
        folder->children.clear();
        endRemoveRows();
    }
    beginInsertRows(parentIndex, 0, 0);
    addPlaceholder(folder);
    endInsertRows();
    folder->loaded = false;
    emit folderChanged(folder);
}

void FavoritesModel::clear()
{
    unlist(m_root.get());
}

bool FavoritesModel::resolve(FavoriteNode* favorite, QString* error)
{
    if (!favorite || !favorite->isFavorite())
        return false;
    const ShortcutRead read = ReadFavoriteShortcut(pathOf(favorite));
    if (!read.ok()) {
        if (error)
            *error = ShortcutProblem(read);
        return false;
    }
    favorite->url = read.url;
    favorite->loaded = true;
    return true;
}

// ---- Saved orders -----------------------------------------------------------------------------

QString FolderOrderValue(const QStringList& fileNames)
{
    QString value;
    int position = 0;
    for (const QString& name : fileNames)
        value += QLatin1Char(':') + QStringLiteral("%1").arg(position++, 10, 10, QLatin1Char('0')) + QLatin1Char(':')
               + name + QLatin1Char(':');
    return value;
}

QString FavoritesModel::orderValue(const FavoriteNode* folder) const
{
    QStringList names;
    names.reserve(folder->childCount());
    for (const auto& child : folder->children)
        if (!child->isPlaceholder())
            names << child->fileName;
    return FolderOrderValue(names);
}

QString FavoritesModel::sectionNameOfPath(const QString& folderPath) const
{
    const QString relative = QDir(m_path).relativeFilePath(folderPath);
    if (relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative))
        return QString();
    QString section = QStringLiteral("Favorites\\");
    if (relative.isEmpty() || relative == QLatin1String("."))
        return section;
    // A folder shows its file name.
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        section += part + QLatin1Char('\\');
    return section;
}

QStringList FavoritesModel::shownOrder(const QString& folderPath, const QList<FavoriteEntry>& entries) const
{
    QHash<QString, int> saved;
    const QString section = sectionNameOfPath(folderPath);
    if (SettingsOpen() && !section.isEmpty()) {
        const QString value = ReadSectionValue(section, QStringLiteral("Order"), QString());
        if (!value.isEmpty())
            saved = ParseFolderOrder(value);
    }
    std::vector<std::unique_ptr<FavoriteNode>> nodes;
    nodes.reserve(size_t(entries.size()));
    for (const FavoriteEntry& entry : entries) {
        auto node = std::make_unique<FavoriteNode>();
        node->kind = entry.folder ? FavoriteNode::Kind::Folder : FavoriteNode::Kind::Favorite;
        node->fileName = entry.fileName;
        node->name = FavoriteDisplayName(entry);
        node->orderIndex = saved.value(entry.fileName, -1);
        nodes.push_back(std::move(node));
    }
    sortChildren(nodes);
    QStringList names;
    names.reserve(qsizetype(nodes.size()));
    for (const auto& node : nodes)
        names << node->fileName;
    return names;
}

void FavoritesModel::saveOrderOfPath(const QString& folderPath, const QStringList& fileNames, bool flush)
{
    const QString section = sectionNameOfPath(folderPath);
    if (section.isEmpty() || !SettingsOpen())
        return;
    WriteSectionValue(section, QStringLiteral("Order"), FolderOrderValue(fileNames));
    if (flush)
        FlushSettings();
}

void FavoritesModel::saveOrder(FavoriteNode* folder, bool flush)
{
    if (!folder || !folder->isFolder() || !SettingsOpen())
        return;
    WriteSectionValue(sectionName(folder), QStringLiteral("Order"), orderValue(folder));
    if (flush)
        FlushSettings();
    int position = 0;
    for (const auto& child : folder->children)
        if (!child->isPlaceholder())
            child->orderIndex = position++;
    emit folderChanged(folder);
}

void FavoritesModel::eraseOrder(const FavoriteNode* folder)
{
    if (!folder || folder->kind != FavoriteNode::Kind::Folder || !SettingsOpen())
        return;
    // The folder's section and those of every folder inside it.
    const QString section = sectionName(folder);
    for (const QString& name : SettingsSectionNames())
        if (name.startsWith(section, Qt::CaseInsensitive))
            EraseSettingsSection(name);
    FlushSettings();
}

// ---- Changes of the tree ----------------------------------------------------------------------

FavoriteNode* FavoritesModel::insertEntry(FavoriteNode* folder, int row, const QString& fileName, bool isFolder)
{
    if (!folder || !folder->isFolder())
        return nullptr;
    row = std::clamp(row, 0, folder->childCount());
    auto node = makeNode(isFolder ? FavoriteNode::Kind::Folder : FavoriteNode::Kind::Favorite, fileName);
    if (isFolder)
        addPlaceholder(node.get());
    FavoriteNode* added = node.get();
    beginInsertRows(indexOf(folder), row, row);
    folder->children.insert(folder->children.begin() + row, std::move(node));
    renumber(folder, row);
    endInsertRows();
    emit folderChanged(folder);
    return added;
}

void FavoritesModel::removeNode(FavoriteNode* node)
{
    if (!node || !node->parent)
        return;
    FavoriteNode* folder = node->parent;
    const int row = node->row;
    emit nodesRemoved();
    beginRemoveRows(indexOf(folder), row, row);
    forget(node);
    folder->children.erase(folder->children.begin() + row);
    renumber(folder, row);
    endRemoveRows();
    emit folderChanged(folder);
}

void FavoritesModel::moveNode(FavoriteNode* node, FavoriteNode* folder, int row)
{
    if (!node || !node->parent || !folder || !folder->isFolder())
        return;
    FavoriteNode* from = node->parent;
    const int oldRow = node->row;
    const int count = folder->childCount() - (from == folder ? 1 : 0);
    row = std::clamp(row, 0, count);
    if (from == folder && row == oldRow)
        return;
    const int destination = from == folder && row > oldRow ? row + 1 : row;
    beginMoveRows(indexOf(from), oldRow, oldRow, indexOf(folder), destination);
    std::unique_ptr<FavoriteNode> owned = std::move(from->children[size_t(oldRow)]);
    from->children.erase(from->children.begin() + oldRow);
    renumber(from, oldRow);
    folder->children.insert(folder->children.begin() + row, std::move(owned));
    renumber(folder);
    endMoveRows();
    emit folderChanged(from);
    if (folder != from)
        emit folderChanged(folder);
}

void FavoritesModel::setFileName(FavoriteNode* node, const QString& fileName)
{
    if (!node || node == m_root.get() || node->isPlaceholder())
        return;
    node->fileName = fileName;
    node->name = FavoriteDisplayName({fileName, node->isFolder()});
    node->loaded = false;
    node->url.clear();
    if (node->isFolder())
        unlist(node);
    const QModelIndex at = indexOf(node);
    emit dataChanged(at, at);
    emit folderChanged(node->parent);
}

// ---- QAbstractItemModel -----------------------------------------------------------------------

QModelIndex FavoritesModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0)
        return QModelIndex();
    FavoriteNode* folder = nodeOf(parent);
    FavoriteNode* child = folder->child(row);
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex FavoritesModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return QModelIndex();
    return indexOf(nodeOf(child)->parent);
}

int FavoritesModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return nodeOf(parent)->childCount();
}

int FavoritesModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool FavoritesModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant FavoritesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    FavoriteNode* node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
        return node->name.isEmpty() ? node->url : node->name;
    case Qt::EditRole:
        return node->name;
    case Qt::DecorationRole: {
        if (node->isPlaceholder())
            return QVariant();
        static const QIcon folder = CommandIcon(QStringLiteral("folder"));
        static const QIcon favorite = CommandIcon(QStringLiteral("text-html"));
        return node->isFolder() ? folder : favorite;
    }
    case Qt::ToolTipRole:
        if (node->isPlaceholder())
            return QVariant();
        if (node->isFolder())
            return node->name;
        if (!node->loaded)
            const_cast<FavoritesModel*>(this)->resolve(node);
        return node->url;
    default:
        return QVariant();
    }
}

bool FavoritesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    FavoriteNode* node = nodeOf(index);
    if (node->isPlaceholder() || !renameHandler)
        return false;
    return renameHandler(node, value.toString());
}

Qt::ItemFlags FavoritesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    const FavoriteNode* node = nodeOf(index);
    if (node->isPlaceholder())
        return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    if (node->isFolder())
        flags |= Qt::ItemIsDropEnabled;
    return flags;
}

QList<quint64> FavoritesModel::idsOf(const QMimeData* data)
{
    QList<quint64> ids;
    if (!data)
        return ids;
    for (const QByteArray& part : data->data(QString::fromLatin1(kMimeType)).split(','))
        if (bool ok = false; !part.isEmpty())
            if (const quint64 id = part.toULongLong(&ok); ok)
                ids << id;
    return ids;
}

QStringList FavoritesModel::mimeTypes() const
{
    return {QString::fromLatin1(kMimeType)};
}

QMimeData* FavoritesModel::mimeData(const QModelIndexList& indexes) const
{
    QByteArrayList ids;
    for (const QModelIndex& index : indexes) {
        const FavoriteNode* node = nodeOf(index);
        if (index.isValid() && !node->isPlaceholder())
            ids << QByteArray::number(node->id);
    }
    if (ids.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), ids.join(','));
    return data;
}

bool FavoritesModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const
{
    return data && data->hasFormat(QString::fromLatin1(kMimeType));
}

bool FavoritesModel::dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&)
{
    // The view's drop runs the whole operation (disk first, then the tree).
    return false;
}
