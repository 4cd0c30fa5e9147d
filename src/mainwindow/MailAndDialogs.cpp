/*
 * Builds the parts behind mail, HTML editing and the small dialogs, and lets each command-bearing
 * part register itself once it exists. The page copies come first, because mail and the editors
 * are handed that same object. The parts are Qt children of the owner, so this object deletes none
 * of them.
 */
#include "mainwindow/MailAndDialogs.h"

#include "app/AppContext.h"
#include "mainwindow/SmallDialogs.h"
#include "options/HtmlEditors.h"
#include "options/MailClient.h"
#include "options/PageCopies.h"

MailAndDialogs::MailAndDialogs(const Services& services, QObject* owner)
{
    // The context, the command table and the page manager are dereferenced during construction, so
    // they must not be null.
    AppContext& ctx = *services.context;
    m_copies = new PageCopies(QString(), owner);
    m_mail = new MailClient(*services.commands, *services.pages, ctx.shell, m_copies, ctx.prompts, owner);
    m_mail->registerCommands();
    HtmlEditors::Services editors;
    editors.commands = services.commands;
    editors.pages = services.pages;
    editors.shell = ctx.shell;
    editors.prompts = ctx.prompts;
    editors.menu = services.editorsMenu;
    editors.copies = m_copies;
    m_editors = new HtmlEditors(editors, owner);
    m_editors->registerCommands();
    SmallDialogs::Services dialogs;
    dialogs.window = services.window;
    dialogs.context = services.context;
    dialogs.commands = services.commands;
    dialogs.pages = services.pages;
    dialogs.address = services.address;
    dialogs.history = services.history;
    m_dialogs = new SmallDialogs(dialogs, owner);
    m_dialogs->registerCommands();
}
