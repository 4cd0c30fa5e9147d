// The add-favorite dialog: the name the favorite gets and the folder it goes into, chosen in a
// tree of the Favorites folder's folders, where a new folder can be made.
#pragma once

#include <QDialog>
#include <QString>

class FileDialogs;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmAddFavorite : public QDialog {
    Q_OBJECT
public:
    TfrmAddFavorite(const QString& favoritesPath, const QString& proposedName, const QString& folderPath,
                    FileDialogs* dialogs, QWidget* parent = nullptr);

    QString name() const;
    // The chosen folder, absolute.
    QString folderPath() const;
    // Makes a folder in the chosen one and chooses it; false when it could not be made.
    bool createFolder(const QString& name);

    QLineEdit* edtName() const { return m_name; }
    QTreeWidget* tvFolders() const { return m_folders; }

private:
    QTreeWidgetItem* addFolderItem(QTreeWidgetItem* parent, const QString& path, const QString& name);
    void fillChildren(QTreeWidgetItem* item);
    void selectPath(const QString& path);
    void newFolderClicked();

    QString m_root;
    FileDialogs* m_dialogs;
    QLineEdit* m_name;
    QTreeWidget* m_folders;
    QPushButton* m_ok;
};
