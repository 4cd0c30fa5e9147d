// The address bar tbtAddressBar: the label, the address box cbAddress with the typed-address
// list as its drop-down list, and the Go button. It completes what is typed on Enter and opens
// it, keeps the Up button's menu of the parent addresses, and runs the Go menu.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <functional>
#include <memory>

class CommandTable;
class KeywordAddIn;
class PageManager;
class QComboBox;
class QCompleter;
class QLabel;
class QMenu;
class QStringListModel;
class QTimer;
class QToolButton;
class Registry;

class AddressBar : public QToolBar {
    Q_OBJECT
public:
    explicit AddressBar(QWidget* parent = nullptr);
    ~AddressBar() override;

    // What the bar works with; given once the main window has its pages and commands.
    struct Services {
        PageManager* pages = nullptr;
        CommandTable* commands = nullptr;
        Registry* registry = nullptr;  // holds the typed-address list; none keeps it in memory
        std::shared_ptr<KeywordAddIn> keywords;  // turns typed keywords into addresses; may be none
        std::function<bool()> newAddress;       // the NewAddress setting
        std::function<bool()> startupComplete;  // before it, the Up menu is left alone
    };
    // Binds the commands, loads the typed-address list and makes the menus ready.
    void attach(const Services& services);

    QLabel* lblAddress = nullptr;
    QComboBox* cbAddress = nullptr;
    QToolButton* bGo = nullptr;
    QMenu* mUpDir() const { return m_upDir; }
    QMenu* mGo() const { return m_go; }

    QString text() const;
    // Sets the text; the Up menu follows even when the text stays the same.
    void setAddress(const QString& address);
    // The keyboard focus into the box with its whole text selected, so what is typed replaces it.
    void focusForTyping();
    // The Go button is one of the optional buttons (OButton1).
    void setGoButtonShown(bool shown);
    bool goButtonShown() const;

    QStringList typedAddresses() const { return m_typed; }
    // Reads the typed-address list again (after it was cleared elsewhere).
    void reloadTypedAddresses();

    // The web search's address for a text; until it is given the quick search stays disabled.
    void setQuickSearchURL(std::function<QString(const QString&)> searchURL);
    // Visited addresses to suggest for a typed text, after the typed addresses.
    void setHistorySuggestions(std::function<QStringList(const QString&)> history);

    // The handlers, by the names of the window design.
    // A key in the address box: Enter completes the text and answers true; any other key
    // starts the typing state.
    bool cbAddressKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void cbAddressChange();
    // Opens an address the user chose: through the keyword add-in, then by the target rule.
    void cbAddressUrlSelected(const QString& url, Qt::KeyboardModifiers held);
    void actOpenAddressExecute();
    void actOpenAddressNewExecute();
    void actQuickSearchExecute();
    void actGoFromClipboardExecute();
    void actUpDirExecute();

    // The user is typing: a key other than Enter went down in the box, and the text was not
    // taken since (Enter, a list choice, the quick search). Pages leave the text alone meanwhile.
    bool typing() const { return m_typing; }
    void markTyping();
    void endTyping();

private:
    void enterPressed(Qt::KeyboardModifiers modifiers);
    // An entry of the drop-down list or of the suggestions taken as it is.
    void entryChosen(const QString& entry);
    void recordTyped(const QString& address);
    void showTypedList();
    void suggest(const QString& typed);
    void open(const QString& url, Qt::KeyboardModifiers held);
    Qt::KeyboardModifiers held() const;

    Services m_services;
    QStringList m_typed;
    QMenu* m_upDir = nullptr;
    QIcon m_levelIcon;
    QMenu* m_go = nullptr;
    QAction* m_goItem = nullptr;
    QCompleter* m_completer = nullptr;
    QStringListModel* m_suggestions = nullptr;
    std::function<QString(const QString&)> m_searchURL;
    std::function<QStringList(const QString&)> m_history;
    QTimer* TATimer = nullptr;
    bool m_typing = false;
};
