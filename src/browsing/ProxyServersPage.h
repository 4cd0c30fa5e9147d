// The "Proxy Servers" page: the proxy list of "proxies.dat" to add to, import into and delete
// from, with at most one proxy checked as the choice. Every change of the list is saved at once;
// the list shows the file from its last line up, so a row added at the bottom is the first line
// of the file and the first proxy of the menu.
#pragma once

#include <QString>
#include <QWidget>

class FileDialogs;
class Prompts;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class ProxyServersPage : public QWidget {
    Q_OBJECT
public:
    ProxyServersPage(Prompts& prompts, FileDialogs* dialogs, QString file, QWidget* parent = nullptr);

    // Fills the list from the file; the row equal to the current proxy is checked.
    void LoadProxyList(const QString& currentProxy);
    // Writes the rows, from the last to the first. False when the file could not be written.
    bool SaveProxyList();
    // The checked row as host ":" port, or empty when none is checked.
    QString chosenProxy() const;

    void edtPPortChange();
    void btnPAddClick();
    void btnPDeleteClick();
    void btnPDeleteAllClick();
    void btnPImportClick();

    QLineEdit* edtPServer = nullptr;
    QLineEdit* edtPPort = nullptr;
    QPushButton* btnPAdd = nullptr;
    QTreeWidget* lvProxy = nullptr;
    QPushButton* btnPImport = nullptr;
    QPushButton* btnPDelete = nullptr;
    QPushButton* btnPDeleteAll = nullptr;

private:
    void appendRow(const QString& host, const QString& port, bool checked);
    // One checked row at most: checking one clears the others.
    void lvProxyItemChanged(QTreeWidgetItem* item);
    void updateButtons();

    Prompts& m_prompts;
    FileDialogs* m_dialogs;
    QString m_file;
    QString m_currentProxy;
    bool m_filling = false;
};
