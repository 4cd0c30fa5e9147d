// The favorites as a tree model: the Favorites folder is the root, each folder is listed from
// the disk the first time it is needed (until then it holds one "[Empty]" placeholder), and
// the order the user gave a folder is kept in the settings file, one section per folder:
//
//   [Favorites\A\B\]
//   Order=:0000000000:first.url:0000000001:Sub folder:...
//
// that is, for every entry in tree order ":" + its position in ten digits + ":" + its file name
// + ":". The tree holds what is on disk; the disk operations are the caller's.
#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct FavoriteNode {
    enum class Kind { Root, Folder, Favorite, Placeholder };
    Kind kind = Kind::Favorite;
    quint64 id = 0;          // unique for the run: menus and bars find the node by it
    QString fileName;        // on disk; a favorite's with its extension
    QString name;            // as shown: a favorite's without ".url"
    QString url;             // a favorite's address, read when first needed
    bool loaded = false;     // favorite: `url` was read; folder: it was listed
    int orderIndex = -1;     // the position the saved order gives it; -1 for none
    int row = 0;             // its place among its parent's children
    FavoriteNode* parent = nullptr;
    std::vector<std::unique_ptr<FavoriteNode>> children;

    bool isFolder() const { return kind == Kind::Folder || kind == Kind::Root; }
    bool isFavorite() const { return kind == Kind::Favorite; }
    bool isPlaceholder() const { return kind == Kind::Placeholder; }
    // 0 a favorite, 1 a folder, -2 the placeholder.
    int imageIndex() const;
    FavoriteNode* child(int at) const { return at >= 0 && size_t(at) < children.size() ? children[size_t(at)].get() : nullptr; }
    int childCount() const { return int(children.size()); }
};

// The order a folder's section gives its entries: file name to position. Entries whose position
// is not ten digits are left out. Linear in the value.
QHash<QString, int> ParseFolderOrder(const QString& value);
// The value of an "Order" key for entries in this order.
QString FolderOrderValue(const QStringList& fileNames);

class FavoritesModel : public QAbstractItemModel {
    Q_OBJECT
public:
    FavoritesModel(QString favoritesPath, QObject* parent = nullptr);
    ~FavoritesModel() override;

    QString favoritesPath() const { return m_path; }
    FavoriteNode* root() const { return m_root.get(); }
    // SortFA: always the desktop's name order, saved orders ignored.
    void setSortByName(bool on) { m_sortByName = on; }
    bool sortByName() const { return m_sortByName; }

    FavoriteNode* nodeOf(const QModelIndex& index) const;  // the root for an invalid index
    QModelIndex indexOf(const FavoriteNode* node) const;
    FavoriteNode* nodeById(quint64 id) const { return m_byId.value(id); }
    FavoriteNode* findChild(const FavoriteNode* folder, const QString& fileName) const;
    // The absolute path of an entry; of a folder, without a trailing slash.
    QString pathOf(const FavoriteNode* node) const;
    // The node of an absolute path among the nodes listed so far; null outside the folder or
    // when a folder on the way is not listed.
    FavoriteNode* nodeForPath(const QString& path) const;
    // The folder that holds the node's file (the root for itself).
    FavoriteNode* folderOf(FavoriteNode* node) const { return node->parent ? node->parent : node; }
    // The section of the settings file that keeps a folder's order: "Favorites\" + the folders
    // from the Favorites folder down, each followed by "\".
    QString sectionName(const FavoriteNode* folder) const;

    // Lists a folder from the disk, replacing its children, applies the saved order and marks it
    // listed. False, leaving it as it was, when the folder cannot be listed.
    bool list(FavoriteNode* folder);
    // A folder as it is when listed already, else listed now; false for anything else.
    bool ensureListed(FavoriteNode* folder);
    // Brings a listed folder in step with the disk: entries gone are removed, new ones added,
    // the rest (listed subfolders, expanded branches) kept. False when it cannot be listed.
    bool refresh(FavoriteNode* folder);
    // Forgets a folder's contents: it goes back to one placeholder, to be listed again.
    void unlist(FavoriteNode* folder);
    // The whole tree back to an unlisted root.
    void clear();

    // Reads a favorite's address from its file (once; again after `loaded` was cleared).
    bool resolve(FavoriteNode* favorite, QString* error = nullptr);

    // The saved orders.
    QString orderValue(const FavoriteNode* folder) const;
    // Writes the folder's order and, unless told not to, flushes the settings file.
    void saveOrder(FavoriteNode* folder, bool flush = true);
    void eraseOrder(const FavoriteNode* folder);
    // The section of a folder given by its path inside the Favorites folder; empty outside it.
    QString sectionNameOfPath(const QString& folderPath) const;
    // Entries of a folder in the order the tree shows them: the saved order of the folder at
    // `folderPath` first, the rest in the desktop's name order. Nothing is listed or kept.
    QStringList shownOrder(const QString& folderPath, const QList<struct FavoriteEntry>& entries) const;
    // Writes the order of the folder at `folderPath` without listing it.
    void saveOrderOfPath(const QString& folderPath, const QStringList& fileNames, bool flush = true);

    // Changes of the tree alone, for changes the caller has made on disk.
    FavoriteNode* insertEntry(FavoriteNode* folder, int row, const QString& fileName, bool isFolder);
    void removeNode(FavoriteNode* node);
    void moveNode(FavoriteNode* node, FavoriteNode* folder, int row);
    // A renamed or moved entry: its new file name, and for a folder its contents forgotten.
    void setFileName(FavoriteNode* node, const QString& fileName);

    // Called when the user edits an entry's name in a view; true when it was renamed.
    std::function<bool(FavoriteNode* node, const QString& text)> renameHandler;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Dragged entries travel by their ids, inside this program only.
    static constexpr const char* kMimeType = "application/x-orvex-favorite";
    static QList<quint64> idsOf(const QMimeData* data);
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }

signals:
    // A folder's children were listed, added, removed or reordered: its menus are stale.
    void folderChanged(FavoriteNode* folder);
    // A folder was listed from the disk.
    void folderListed(FavoriteNode* folder);
    // Nodes are about to go: whoever keeps one lets go of it.
    void nodesRemoved();

private:
    std::unique_ptr<FavoriteNode> makeNode(FavoriteNode::Kind kind, const QString& fileName);
    void addPlaceholder(FavoriteNode* folder);
    void forget(FavoriteNode* node);
    void renumber(FavoriteNode* folder, int from = 0);
    void readOrder(FavoriteNode* folder);
    // Puts the folder's children in their order: saved positions first, the rest by name.
    void sortChildren(std::vector<std::unique_ptr<FavoriteNode>>& children) const;
    void applyOrder(FavoriteNode* folder, std::vector<std::unique_ptr<FavoriteNode>> ordered);

    QString m_path;
    std::unique_ptr<FavoriteNode> m_root;
    QHash<quint64, FavoriteNode*> m_byId;
    quint64 m_nextId = 1;
    bool m_sortByName = false;
};
