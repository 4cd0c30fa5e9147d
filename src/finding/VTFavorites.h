// The favorites tree: one column without a header, a folder listed when it is first expanded,
// a favorite opened by a click or Enter, names edited in place (F2), entries dragged inside the
// tree to reorder them or into other folders (Ctrl copies), and the tree menu on a right click.
#pragma once

#include <QTreeView>

class FavoritesModel;
struct FavoriteNode;

class VTFavorites : public QTreeView {
    Q_OBJECT
public:
    enum class DropMode { Above, Below, On };

    explicit VTFavorites(FavoritesModel& model, QWidget* parent = nullptr);

    FavoritesModel& favorites() const { return m_model; }
    FavoriteNode* focusedNode() const;
    void focusNode(const FavoriteNode* node);
    // Where a drop at this point of the viewport goes: the node and above, below or on it.
    FavoriteNode* dropTarget(const QPoint& at, DropMode* mode) const;

    // The click suppressed after a drop (the drop's own release).
    void suppressNextClick() { m_suppressClick = true; }

signals:
    // A favorite to open (click, Enter); a folder's click toggles it and is not reported.
    void openRequested(FavoriteNode* node);
    // The tree menu for the focused node at a global position.
    void menuRequested(FavoriteNode* node, const QPoint& globalPos);
    void deleteRequested(FavoriteNode* node);
    void dropRequested(FavoriteNode* dragged, FavoriteNode* target, VTFavorites::DropMode mode, bool copy);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void nodeClicked(const QModelIndex& index);
    void nodeExpanding(const QModelIndex& index);
    bool acceptsDrag(const QDropEvent* event) const;

    FavoritesModel& m_model;
    bool m_suppressClick = false;
    // The release that ends a double click is no second click.
    bool m_doubleClicked = false;
};
