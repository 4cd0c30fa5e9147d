// The "Open a Link" dialog: an address box with the typed-address list and its suggestions, that
// opens what is typed, completed as the address bar completes it, in a new page (in front or
// behind) or in the active one.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class FileDialogs;
class PageManager;
class QCheckBox;
class QComboBox;
class QCompleter;
class QLabel;
class QPushButton;
class QStringListModel;

class TfrmOpenLink : public QDialog {
    Q_OBJECT
public:
    // What the dialog works with; the address bar's rules come in as functions.
    struct Services {
        PageManager* pages = nullptr;
        FileDialogs* dialogs = nullptr;
        std::function<QStringList()> typedAddresses;
        // The suggestions for a typed text, as the address bar makes them.
        std::function<QStringList(const QString&)> suggestions;
        // What a typed text opens as, with the keys held when it was confirmed.
        std::function<QString(const QString&, Qt::KeyboardModifiers)> complete;
        // Puts the address at the top of the typed-address list and has the address bar reload it.
        std::function<void(const QString&)> recordTyped;
    };
    explicit TfrmOpenLink(Services services, QWidget* parent = nullptr);

    void cbNewClick();
    void btnBrowseClick();
    void btnOKClick();
    // An address confirmed in the box (Enter, or chosen from its list): as OK, then the window
    // closes with OK.
    void cbLinkUrlSelected(Qt::KeyboardModifiers held);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openLink(Qt::KeyboardModifiers held);
    void suggest(const QString& typed);

    Services m_services;
    QLabel* lblLink = nullptr;
    QComboBox* cbLink = nullptr;
    QCompleter* m_completer = nullptr;
    QStringListModel* m_suggestions = nullptr;
    QCheckBox* cbNew = nullptr;
    QCheckBox* cbBack = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnBrowse = nullptr;
};
