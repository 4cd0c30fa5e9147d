// Mail: reading and writing mail with the user's mail program or a web-mail site, and sending
// the active page's address by mail. The desktop's mailto: handler stands for the mail program
// when the one named in the settings is not found.
#pragma once

#include <QObject>
#include <QString>

class CommandTable;
class PageManager;
class ShellOpener;

// The mailto: address of a new message without recipient whose subject is the title and whose
// body is the address, both percent-encoded as mailto header values.
QString MailtoForPage(const QString& address, const QString& title);
// The web-mail address to open: leading spaces go, then enclosing double quotes.
QString WebMailAddress(const QString& setting);

class MailClient : public QObject {
    Q_OBJECT
public:
    MailClient(CommandTable& commands, PageManager& pages, ShellOpener* shell, QObject* parent = nullptr);

    // Binds actMail, actReadMail, actNewMessage and actSendLink.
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

private:
    // The program named by EMailClient; without one that can be found, the desktop's mail
    // program with an empty message.
    void startMailProgram();
    // Hands a mailto: address to the desktop's mail handler.
    void compose(const QString& mailto);

    CommandTable& m_commands;
    PageManager& m_pages;
    ShellOpener* m_shell;
};
