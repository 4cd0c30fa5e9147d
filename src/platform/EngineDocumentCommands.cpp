#include "platform/EngineDocumentCommands.h"

#include "platform/EngineProfile.h"
#include "platform/EnginePrompts.h"
#include "platform/FileDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QWebEngineFindTextResult>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace {

QString fileNameFor(const QString& title)
{
    QString name = title.trimmed();
    for (QChar& c : name)
        if (c == '/' || c == '\\' || c == ':' || c.category() == QChar::Other_Control)
            c = '_';
    if (name.isEmpty() || name.startsWith('.'))
        name.prepend("page");
    return name.left(120) + ".html";
}

QString titleOf(const QWebEngineHistoryItem& item)
{
    return item.title().isEmpty() ? item.url().toString() : item.title();
}

constexpr double kZoomFactors[] = {0.7, 0.85, 1.0, 1.2, 1.5};

} // namespace

void EngineDocumentCommands::edit(Engine::EditCommand command)
{
    switch (command) {
    case Engine::EditCommand::Cut:
        m_page->triggerAction(QWebEnginePage::Cut);
        break;
    case Engine::EditCommand::Copy:
        m_page->triggerAction(QWebEnginePage::Copy);
        break;
    case Engine::EditCommand::Paste:
        m_page->triggerAction(QWebEnginePage::Paste);
        break;
    case Engine::EditCommand::SelectAll:
        m_page->triggerAction(QWebEnginePage::SelectAll);
        break;
    }
}

void EngineDocumentCommands::saveAs(Engine* engine)
{
    FileDialogs* dialogs = m_profile.fileDialogs();
    if (!dialogs)
        return;
    const QString suggested = QDir::home().filePath(fileNameFor(engine->locationName()));
    QPointer<Engine> self(engine);
    const QString path = dialogs->saveFile(engine, QCoreApplication::translate("WebEngineView", "Save As"), suggested,
                                           QCoreApplication::translate("WebEngineView", "Web page, complete (*.html *.htm);;All files (*)"));
    // The engine holds this document: when it went, so did this.
    if (self && !path.isEmpty())
        m_page->save(path, QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
}

void EngineDocumentCommands::properties(Engine* engine)
{
    QPointer<Engine> self(engine);
    EnginePrompts::PageProperties properties{engine->locationName(), engine->locationUrl(), 0};
    m_page->toHtml([self, profile = &m_profile, properties](const QString& html) mutable {
        EnginePrompts* prompts = self ? profile->prompts() : nullptr;
        if (!prompts)
            return;
        properties.bytes = html.toUtf8().size();
        prompts->showProperties(self, properties);
    });
}

void EngineDocumentCommands::findText(const QString& text, int flags, Engine::FindCallback done)
{
    QWebEnginePage::FindFlags options;
    if (flags & Engine::FindBackward)
        options |= QWebEnginePage::FindBackward;
    if (flags & Engine::FindCaseSensitively)
        options |= QWebEnginePage::FindCaseSensitively;
    m_page->findText(text, options, [done = std::move(done)](const QWebEngineFindTextResult& result) {
        if (done)
            done(Engine::FindResult{result.numberOfMatches(), result.activeMatch()});
    });
}

void EngineDocumentCommands::runShellScript(const QString& script, Engine::ScriptCallback done)
{
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [done = std::move(done)](const QVariant& value) {
        if (done)
            done(value);
    });
}

int EngineDocumentCommands::zoomLevel() const
{
    // The page's, not the view's: in full screen the page sits in another view.
    const double factor = m_page->zoomFactor();
    int best = 2;
    for (int level = 0; level < 5; ++level)
        if (qAbs(kZoomFactors[level] - factor) < qAbs(kZoomFactors[best] - factor))
            best = level;
    return best;
}

void EngineDocumentCommands::setZoomLevel(int level)
{
    m_page->setZoomFactor(kZoomFactors[qBound(0, level, 4)]);
}

QStringList EngineDocumentCommands::backTitles() const
{
    QWebEngineHistory* history = m_page->history();
    QStringList titles;
    for (int i = history->currentItemIndex() - 1; i >= 0; --i)
        titles << titleOf(history->itemAt(i));
    return titles;
}

QStringList EngineDocumentCommands::forwardTitles() const
{
    QWebEngineHistory* history = m_page->history();
    QStringList titles;
    for (int i = history->currentItemIndex() + 1; i < history->count(); ++i)
        titles << titleOf(history->itemAt(i));
    return titles;
}
