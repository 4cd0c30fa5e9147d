// Mail: reading and writing mail with the user's mail program or a web-mail site, and sending
// the active page's address by mail. The desktop's mailto: handler stands for the mail program
// when the one named in the settings is not found.
#pragma once

#include <QObject>
#include <QString>

class CommandTable;
class PageCopies;
class PageManager;
class Prompts;
class ShellOpener;

// The mailto: address of a new message without recipient whose subject is the title and whose
// body is the address, both percent-encoded as mailto header values.
QString MailtoForPage(const QString& address, const QString& title);
// The mailto: address of a new message without recipient whose subject is the title.
QString MailtoWithSubject(const QString& title);
// The web-mail address to open: leading spaces go, then enclosing double quotes.
QString WebMailAddress(const QString& setting);

class MailClient : public QObject {
    Q_OBJECT
public:
    // `copies` saves a web page to send it; `prompts` tells a page that could not be saved.
    MailClient(CommandTable& commands, PageManager& pages, ShellOpener* shell, PageCopies* copies = nullptr,
               Prompts* prompts = nullptr, QObject* parent = nullptr);

    // Binds actMail, actReadMail, actNewMessage, actSendLink and actSendPage.
    void registerCommands();

    // Mail by the settings ProgramEMailClient and EMailClient: the program, or the web-mail
    // site in a new page.
    void actMailExecute();
    // Starts the mail program whatever the settings say.
    void actTBMailExecute();
    void actNewMessageExecute();
    void actSendLinkExecute();
    // A page is open and its address is not empty.
    bool canSendLink() const;
    // A new message with the page attached (its own file, or a copy once it has loaded) and its
    // title as the subject. A page that does not finish loading in the copies' wait is told; one
    // closed meanwhile is not.
    void actSendPageExecute();
    bool canSendPage() const;

private:
    // The program named by EMailClient; without one that can be found, the desktop's mail
    // program with an empty message.
    void startMailProgram();
    // Hands a mailto: address to the desktop's mail handler.
    void compose(const QString& mailto);
    void composeWithAttachment(const QString& file, const QString& title, const QString& address);

    CommandTable& m_commands;
    PageManager& m_pages;
    ShellOpener* m_shell;
    PageCopies* m_copies;
    Prompts* m_prompts;
};
