// The organize dialog: the favorites tree (or the Links folder's part of it) with buttons to
// make a folder, rename, delete and open; entries are moved by dragging them in the tree
// (Ctrl copies). Every change goes to the disk at once, as in the favorites panel.
#pragma once

#include <QDialog>

class Favorites;
class VTFavorites;
struct FavoriteNode;

class TfrmOrganizeFavorites : public QDialog {
    Q_OBJECT
public:
    TfrmOrganizeFavorites(Favorites& favorites, FavoriteNode* folder, QWidget* parent = nullptr);

    VTFavorites* tree() const { return m_tree; }

private:
    void updateButtons();

    Favorites& m_favorites;
    VTFavorites* m_tree;
    class QPushButton* m_rename;
    class QPushButton* m_delete;
    class QPushButton* m_open;
};
