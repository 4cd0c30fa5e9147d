// The Organize Groups dialog: the groups of "groups.dat" and the links of the selected one, to
// rename and delete groups, move groups and links up and down, add, edit and delete links, and
// import group files. Every change is written to the file at once.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class FileDialogs;
class GroupsStore;
class Prompts;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TfrmOrganizeGroups : public QDialog {
    Q_OBJECT
public:
    // `import` runs the import of group files and says whether the user went ahead;
    // `typedAddresses` fills the drop-down list of the new-link box.
    TfrmOrganizeGroups(const GroupsStore& store, Prompts& prompts, FileDialogs& dialogs, std::function<bool()> import,
                       const QStringList& typedAddresses, QWidget* parent = nullptr);

    // The commands of the buttons.
    void btnRenameClick();
    void btnDeleteGroupClick();
    void btnDeleteClick();
    void btnAddClick();
    void btnEditClick();
    void btnImportClick();
    void moveGroup(int step);
    void moveLink(int step);
    // Ends a rename: the group takes the new name unless another group has it (the user is told
    // and the group keeps its name). False when the name was refused.
    bool renameSelected(const QString& newName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void listGroups(const QString& select = QString());
    void listLinks();
    void updateButtons();
    QString selectedGroup() const;
    void groupItemChanged(QListWidgetItem* item);

    const GroupsStore& m_store;
    Prompts& m_prompts;
    FileDialogs& m_dialogs;
    std::function<bool()> m_import;
    QListWidget* m_groups;
    QListWidget* m_links;
    QComboBox* m_newLink;
    QPushButton* m_rename;
    QPushButton* m_deleteGroup;
    QPushButton* m_groupUp;
    QPushButton* m_groupDown;
    QPushButton* m_delete;
    QPushButton* m_edit;
    QPushButton* m_linkUp;
    QPushButton* m_linkDown;
    QPushButton* m_add;
    bool m_filling = false;
};
