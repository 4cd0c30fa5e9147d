#include "options/MailClient.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "app/SettingsStore.h"
#include "options/PageCopies.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"

#include <QUrl>

namespace {
// The desktop's tool that hands a mailto: address to the user's mail program.
constexpr const char* kMailHandler = "xdg-email";

QString headerValue(const QString& text)
{
    // Everything but the unreserved characters is encoded: "&", "=", "?", "#", "%" and spaces
    // cannot end the field or start another, and the text reaches the mail program unchanged.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
}  // namespace

QString MailtoForPage(const QString& address, const QString& title)
{
    return QStringLiteral("mailto:?subject=") + headerValue(title) + QStringLiteral("&body=") + headerValue(address);
}

QString MailtoWithSubject(const QString& title)
{
    return QStringLiteral("mailto:?subject=") + headerValue(title);
}

QString WebMailAddress(const QString& setting)
{
    QString text = setting;
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    text = text.mid(start);
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    return text;
}

MailClient::MailClient(CommandTable& commands, PageManager& pages, ShellOpener* shell, PageCopies* copies,
                       Prompts* prompts, QObject* parent)
    : QObject(parent), m_commands(commands), m_pages(pages), m_shell(shell), m_copies(copies), m_prompts(prompts)
{
}

void MailClient::registerCommands()
{
    m_commands.onExecute("actMail", [this] { actMailExecute(); });
    m_commands.onExecute("actReadMail", [this] { actTBMailExecute(); });
    m_commands.onExecute("actNewMessage", [this] { actNewMessageExecute(); });
    m_commands.onExecute("actSendLink", [this] { actSendLinkExecute(); });
    m_commands.onUpdate("actSendLink", [this](QAction& a) { a.setEnabled(canSendLink()); });
    m_commands.onExecute("actSendPage", [this] { actSendPageExecute(); });
    m_commands.onUpdate("actSendPage", [this](QAction& a) { a.setEnabled(canSendPage()); });
}

void MailClient::actMailExecute()
{
    if (ReadBool(QStringLiteral("ProgramEMailClient"))) {
        startMailProgram();
        return;
    }
    const QString address = WebMailAddress(ReadSetting(QStringLiteral("EMailClient")));
    if (address.isEmpty())
        return;
    m_pages.CreatePage(false, true)->NavigatePage(address);
}

void MailClient::actTBMailExecute()
{
    startMailProgram();
}

void MailClient::actNewMessageExecute()
{
    compose(QStringLiteral("mailto:"));
}

bool MailClient::canSendLink() const
{
    TfrmPage* page = m_pages.activePage();
    return page && !page->WB()->locationUrl().isEmpty();
}

void MailClient::actSendLinkExecute()
{
    if (!canSendLink())
        return;
    Engine* engine = m_pages.activePage()->WB();
    compose(MailtoForPage(engine->locationUrl(), engine->locationName()));
}

void MailClient::startMailProgram()
{
    if (!m_shell)
        return;
    // A program (a name in PATH or a full path), started without arguments; quotes around a path
    // with spaces are the user's, not part of the name.
    const QString program = WebMailAddress(ReadSetting(QStringLiteral("EMailClient"))).trimmed();
    if (!program.isEmpty() && m_shell->run(program, {}))
        return;
    compose(QStringLiteral("mailto:"));
}

void MailClient::compose(const QString& mailto)
{
    if (!m_shell)
        return;
    // One argument, the address itself: it starts with "mailto:", so nothing in a title can
    // become an option of the handler.
    if (m_shell->run(QString::fromLatin1(kMailHandler), {mailto}))
        return;
    m_shell->open(QUrl::fromEncoded(mailto.toLatin1()));
}

bool MailClient::canSendPage() const
{
    TfrmPage* page = m_pages.activePage();
    return page && page->WB()->hasDocument() && !page->WB()->locationUrl().isEmpty();
}

void MailClient::actSendPageExecute()
{
    if (!canSendPage())
        return;
    Engine* engine = m_pages.activePage()->WB();
    const QString title = engine->locationName();
    const QString address = engine->locationUrl();
    const QString local = LocalPathOfURL(address);
    if (!local.isEmpty()) {
        composeWithAttachment(local, title, address);
        return;
    }
    if (!m_copies)
        return;
    QPointer<MailClient> self(this);
    const int seconds = m_copies->loadWaitSeconds();
    m_copies->save(engine, [self, title, address, seconds](const PageCopy& copy) {
        if (!self)
            return;
        QString notice;
        switch (copy.failure) {
        case CopyFailure::None:
            self->composeWithAttachment(copy.path, title, address);
            return;
        case CopyFailure::Closed:
            // Closing the page while it loads is taken as changing one's mind.
            return;
        case CopyFailure::NotLoaded:
            notice = MessageText("sMailNotLoaded").arg(seconds);
            break;
        case CopyFailure::NotSaved:
            notice = MessageText("sMailNoCopy");
            break;
        }
        if (self->m_prompts)
            self->m_prompts->inform(nullptr, notice);
    });
}

void MailClient::composeWithAttachment(const QString& file, const QString& title, const QString& address)
{
    if (!m_shell)
        return;
    // The file's path is absolute and the title travels inside the mailto: address, so neither
    // can be read as an option of the handler.
    if (m_shell->run(QString::fromLatin1(kMailHandler), {QStringLiteral("--attach"), file, MailtoWithSubject(title)}))
        return;
    // Without the handler no file can be attached: the message carries the page's address.
    m_shell->open(QUrl::fromEncoded(MailtoForPage(address, title).toLatin1()));
}
