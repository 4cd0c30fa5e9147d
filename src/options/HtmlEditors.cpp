#include "options/HtmlEditors.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "options/PageCopies.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QUrl>

namespace {
QIcon iconOf(const DesktopEntry& entry)
{
    if (entry.icon.startsWith(QLatin1Char('/')) && QFileInfo(entry.icon).isFile())
        return QIcon(entry.icon);
    if (!entry.icon.isEmpty()) {
        const QIcon themed = QIcon::fromTheme(entry.icon);
        if (!themed.isNull())
            return themed;
    }
    return QIcon::fromTheme(QStringLiteral("accessories-text-editor"));
}

QStringList localeNames()
{
    const QString name = QLocale::system().name();  // "de_DE"
    QStringList out{name};
    const qsizetype cut = name.indexOf(QLatin1Char('_'));
    if (cut > 0)
        out << name.left(cut);
    return out;
}
}  // namespace

QList<HtmlEditor> EditorsFromEntries(const QList<DesktopEntry>& entries,
                                     const std::function<QString(const QString&)>& findProgram)
{
    QList<HtmlEditor> out;
    for (const DesktopEntry& entry : entries) {
        if (entry.type != QLatin1String("Application") || entry.hidden || entry.noDisplay)
            continue;
        // Browsers open pages; they do not edit them (this program among them).
        if (entry.categories.contains(QLatin1String("WebBrowser")))
            continue;
        if (!entry.tryExec.isEmpty() && findProgram(entry.tryExec).isEmpty())
            continue;
        const std::optional<QStringList> exec = SplitExecLine(entry.exec);
        if (!exec)
            continue;
        const QString program = findProgram(exec->first());
        if (program.isEmpty())
            continue;
        out << HtmlEditor{entry.name, program, *exec, entry};
    }
    return out;
}

HtmlEditors::HtmlEditors(Services services, QObject* parent) : QObject(parent), m_services(std::move(services)) {}

HtmlEditors::~HtmlEditors() = default;

void HtmlEditors::registerCommands()
{
    CommandTable& commands = *m_services.commands;
    commands.onExecute("actSource", [this] { actSourceExecute(); });
    commands.onUpdate("actSource", [this](QAction& a) { a.setEnabled(activeHasDocument()); });
    // The button shows the menu; the command itself does nothing.
    commands.onExecute("actEditors", [] {});
    commands.onUpdate("actEditors", [this](QAction& a) { a.setEnabled(!m_editors.isEmpty()); });
    if (m_services.menu)
        connect(m_services.menu, &QMenu::aboutToShow, this, [this] {
            for (QAction* a : m_services.menu->actions())
                a->setEnabled(activeHasDocument());
        });
}

void HtmlEditors::BuildEditorsMenu()
{
    const XdgFolders folders = XdgFolders::FromHome(QDir::homePath());
    BuildEditorsMenu(ApplicationsForMimeType(folders, QStringLiteral("text/html"), localeNames()));
}

void HtmlEditors::BuildEditorsMenu(const QList<DesktopEntry>& programsForHtml)
{
    QMenu* menu = m_services.menu;
    if (menu) {
        for (QAction* a : menu->actions()) {
            menu->removeAction(a);
            delete a;
        }
    }
    m_editors = EditorsFromEntries(programsForHtml, FindProgram);
    if (menu) {
        for (int i = 0; i < m_editors.size(); ++i) {
            const HtmlEditor& editor = m_editors.at(i);
            auto* a = new QAction(iconOf(editor.entry), QString(editor.caption).replace(QLatin1Char('&'), QStringLiteral("&&")), menu);
            a->setObjectName(QStringLiteral("actEditor%1").arg(i));
            a->setStatusTip(editor.program);
            connect(a, &QAction::triggered, this, [this, i] { EditPage(i); });
            menu->addAction(a);
        }
    }
    if (m_services.commands)
        m_services.commands->requestUpdate();
}

bool HtmlEditors::activeHasDocument() const
{
    TfrmPage* page = m_services.pages ? m_services.pages->activePage() : nullptr;
    return page && page->WB()->hasDocument();
}

void HtmlEditors::actSourceExecute()
{
    TfrmPage* page = m_services.pages ? m_services.pages->activePage() : nullptr;
    if (!page)
        return;
    const QString address = page->WB()->locationUrl();
    if (address.isEmpty())
        return;
    const QString source = address.startsWith(QLatin1String("view-source:"), Qt::CaseInsensitive)
                               ? address
                               : QStringLiteral("view-source:") + address;
    m_services.pages->CreatePage(false, true)->NavigatePage(source);
}

void HtmlEditors::EditPage(int editor)
{
    if (editor < 0 || editor >= m_editors.size() || !activeHasDocument())
        return;
    Engine* engine = m_services.pages->activePage()->WB();
    const QString local = LocalPathOfURL(engine->locationUrl());
    if (!local.isEmpty()) {
        openInEditor(editor, local);
        return;
    }
    saveWhenLoaded(engine, editor);
}

void HtmlEditors::saveWhenLoaded(QPointer<Engine> engine, int editor)
{
    if (!m_services.copies) {
        tell("sEditorNoCopy");
        return;
    }
    QPointer<HtmlEditors> self(this);
    const int seconds = m_services.copies->loadWaitSeconds();
    m_services.copies->save(engine, [self, editor, seconds](const PageCopy& copy) {
        if (!self)
            return;
        switch (copy.failure) {
        case CopyFailure::None:
            self->openInEditor(editor, copy.path);
            break;
        case CopyFailure::NotLoaded:
            self->tell(MessageText("sEditorNotLoaded").arg(seconds));
            break;
        case CopyFailure::Closed:
            // Closing the page while it loads is taken as changing one's mind.
            break;
        case CopyFailure::NotSaved:
            self->tell("sEditorNoCopy");
            break;
        }
    });
}

void HtmlEditors::openInEditor(int editor, const QString& path)
{
    if (editor < 0 || editor >= m_editors.size() || !m_services.shell)
        return;
    const HtmlEditor& e = m_editors.at(editor);
    const QStringList args = ExecArguments(e.exec, e.entry, path);
    if (!m_services.shell->run(e.program, args.mid(1))) {
        tell("sEditorNotStarted");
        return;
    }
    emit editorStarted(path);
}

void HtmlEditors::tell(const char* key)
{
    tell(MessageText(key));
}

void HtmlEditors::tell(const QString& text)
{
    if (m_services.prompts)
        m_services.prompts->inform(nullptr, text);
}
