#include "options/HtmlEditors.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"
#include "platform/Prompts.h"
#include "platform/SafeFile.h"
#include "platform/Shell.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QTemporaryDir>
#include <QUrl>

namespace {
constexpr int kTitleCharacters = 8;
constexpr int kMaxCopySuffix = 100000;

// The document as markup, with its declared character set made UTF-8, which is how the copy is
// written. Runs in the shell's own script world, so it works with the page's scripts off.
const char* const kSerializeScript = R"JS((function () {
  var root = document.documentElement;
  if (!root) return "";
  var copy = root.cloneNode(true);
  var metas = copy.querySelectorAll("meta[charset], meta[http-equiv]");
  for (var i = 0; i < metas.length; ++i) {
    var m = metas[i];
    if (m.hasAttribute("charset")) m.setAttribute("charset", "utf-8");
    else if ((m.getAttribute("http-equiv") || "").toLowerCase() === "content-type")
      m.setAttribute("content", "text/html; charset=utf-8");
  }
  var doctype = document.doctype ? new XMLSerializer().serializeToString(document.doctype) + "\n" : "";
  return doctype + copy.outerHTML;
})())JS";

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

QString SafeFileName(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (QStringLiteral(" \\/:*?\"<>|").contains(c))
            c = QLatin1Char('-');
    return out;
}

QString EditCopyPath(const QString& folder, const QString& title, const std::function<bool(const QString&)>& exists)
{
    QString start = title.left(kTitleCharacters);
    if (!start.isEmpty() && start.back().isHighSurrogate())
        start.chop(1);
    // A file name cannot hold a NUL or be only dots; an untitled page gets a name of its own.
    start.remove(QChar(0));
    QString name = SafeFileName(start);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("page");
    const QString base = QDir(folder).filePath(name);
    QString path = base + QStringLiteral(".htm");
    for (int n = 1; exists(path) && n < kMaxCopySuffix; ++n)
        path = base + QStringLiteral("[%1].htm").arg(n);
    return path;
}

QString LocalPathOfURL(const QString& address)
{
    const QUrl url(address);
    if (!url.isLocalFile())
        return QString();
    const QString path = url.toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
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
    const XdgFolders folders = XdgFolders::fromEnvironment(QDir::homePath());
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
    if (!engine)
        return;
    if (!engine->busy()) {
        saveAndOpen(engine, editor);
        return;
    }
    // The copy is of the whole page: it is taken once the page has finished loading.
    connect(engine, &Engine::documentComplete, this, [this, engine, editor] { saveWhenLoaded(engine, editor); },
            Qt::SingleShotConnection);
}

void HtmlEditors::saveAndOpen(QPointer<Engine> engine, int editor)
{
    const QString title = engine->locationName();
    QPointer<HtmlEditors> self(this);
    engine->runShellScript(QString::fromLatin1(kSerializeScript), [this, self, title, editor](const QVariant& value) {
        if (!self)
            return;
        if (value.typeId() != QMetaType::QString) {
            tell("sEditorNoCopy");
            return;
        }
        const QString folder = copyFolder();
        if (folder.isEmpty()) {
            tell("sEditorNoCopy");
            return;
        }
        const QString path = EditCopyPath(folder, title, [](const QString& p) { return QFileInfo::exists(p); });
        if (!WriteFileAtomically(path, value.toString().toUtf8()).ok()) {
            tell("sEditorNoCopy");
            return;
        }
        openInEditor(editor, path);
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

QString HtmlEditors::copyFolder()
{
    if (!m_services.copyFolder.isEmpty()) {
        QDir().mkpath(m_services.copyFolder);
        return m_services.copyFolder;
    }
    // The shared temporary folder is open to every user: the copies go to a folder of this run
    // that only this user can enter, so that no one can put a link where a copy is written.
    if (!m_ownFolder) {
        m_ownFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/orvex-pages-XXXXXX"));
        // The editors read the copies after the program may have ended.
        m_ownFolder->setAutoRemove(false);
    }
    return m_ownFolder->isValid() ? m_ownFolder->path() : QString();
}

void HtmlEditors::tell(const char* key)
{
    if (m_services.prompts)
        m_services.prompts->inform(nullptr, MessageText(key));
}
