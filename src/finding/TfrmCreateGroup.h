// The Create Group dialog: a name and the open pages with check boxes; OK saves the ticked pages
// as the group's links, asking first when the name is taken.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class GroupsStore;
class Prompts;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmCreateGroup : public QDialog {
    Q_OBJECT
public:
    struct Page {
        QString caption;
        QString address;
    };
    // `pages` in the main window's order, the active page first.
    TfrmCreateGroup(const GroupsStore& store, Prompts& prompts, const QList<Page>& pages, QWidget* parent = nullptr);

    // The name the group was saved under, after OK.
    QString savedName() const { return m_saved; }

    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const GroupsStore& m_store;
    Prompts& m_prompts;
    QLineEdit* m_name;
    QListWidget* m_pages;
    QString m_saved;
};
