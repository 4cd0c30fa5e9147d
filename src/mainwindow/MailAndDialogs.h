// Mail, the page's markup in the HTML editors, the copies of pages saved for both, and the small
// dialogs of the main window, each with its commands.
#pragma once

struct AppContext;
class AddressBar;
class CommandTable;
class HtmlEditors;
class MailClient;
class PageCopies;
class PageManager;
class QMenu;
class QObject;
class QWidget;
class SmallDialogs;
class UrlHistory;

class MailAndDialogs {
public:
    struct Services {
        QWidget* window = nullptr;  // the dialogs' parent
        AppContext* context = nullptr;
        CommandTable* commands = nullptr;
        PageManager* pages = nullptr;
        AddressBar* address = nullptr;
        UrlHistory* history = nullptr;
        QMenu* editorsMenu = nullptr;  // mEditors
    };

    // Each part belongs to `owner`.
    MailAndDialogs(const Services& services, QObject* owner);

    MailClient& mail() const { return *m_mail; }
    HtmlEditors& htmlEditors() const { return *m_editors; }
    PageCopies& pageCopies() const { return *m_copies; }
    SmallDialogs& dialogs() const { return *m_dialogs; }

private:
    PageCopies* m_copies = nullptr;
    MailClient* m_mail = nullptr;
    HtmlEditors* m_editors = nullptr;
    SmallDialogs* m_dialogs = nullptr;
};
