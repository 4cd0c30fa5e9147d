#include "finding/FindOnPage.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "finding/PageTextScripts.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/Prompts.h"

#include <QMdiArea>
#include <QVariantMap>
#include <memory>

namespace {
// name, caption, hint, shortcut, image, tag, group, auto-check
const CommandRow kRows[] = {
    {"actFindKeyword", "Find", "Find the next occurrence of the keyword in the current page", "F3", "edit-find", 0, 0, false},
    {"actHighlight", "Highlight", "Toggle highlighting of search items on the current page", "", "format-text-bold", 0, 0, false},
};

// A command that waited this long for the engine is given up, so that a page that never
// answers does not block the next one.
constexpr qint64 kGiveUpAfterMs = 10000;
// Presses beyond these, while the engine still works on earlier ones, are dropped.
constexpr std::size_t kMaxWaiting = 16;

// Spaces outside double-quoted phrases become "+"; nothing else changes.
QString spacesToPlus(const QString& text)
{
    QString out = text;
    bool phrase = false;
    for (QChar& c : out) {
        if (c == QLatin1Char('"'))
            phrase = !phrase;
        else if (c == QLatin1Char(' ') && !phrase)
            c = QLatin1Char('+');
    }
    return out;
}
}  // namespace

QStringList SplitKeywords(const QString& text)
{
    QStringList keywords;
    auto take = [&keywords](QString part) {
        if (part.size() >= 2 && part.startsWith(QLatin1Char('"')) && part.endsWith(QLatin1Char('"')))
            part = part.mid(1, part.size() - 2);
        keywords << part;
    };
    QString rest = spacesToPlus(text);
    for (qsizetype plus = rest.indexOf(QLatin1Char('+'), 1); plus > 0; plus = rest.indexOf(QLatin1Char('+'), 1)) {
        take(rest.left(plus));
        rest = rest.mid(plus + 1);
    }
    if (!rest.isEmpty())
        take(rest);
    return keywords;
}

const QStringList& HighlightColours()
{
    static const QStringList colours{"yellow", "Red", "Aqua", "Fuchsia", "Blue", "Lime"};
    return colours;
}

bool FindPassedTheEnd(int previousActive, int active, bool selection, bool before, bool hadStart)
{
    // The engine wraps to the top: the occurrence it found is not behind the last one.
    if (previousActive > 0 && active <= previousActive)
        return true;
    if (selection)
        return before;
    // Nothing to compare with: a search going on counts by number, a new one from a selection
    // cannot tell a wrap, and is taken as ended.
    return previousActive == 0 && hadStart;
}

FindOnPage::FindOnPage(Services services, QObject* parent) : QObject(parent), m_services(std::move(services))
{
    // A page coming to the front starts the next Find from its own selection.
    if (m_services.pages && m_services.pages->mdiArea())
        connect(m_services.pages->mdiArea(), &QMdiArea::subWindowActivated, this, [this] { markRestart(); });
}

void FindOnPage::registerCommands(CommandTable& commands)
{
    commands.add(kRows);
    auto text = [this] { return m_services.searchText ? m_services.searchText() : QString(); };
    commands.onExecute("actFindKeyword", [this, text] { Find(text()); });
    commands.onExecute("actHighlight", [this, text] { Highlight(text()); });
    for (const char* name : {"actFindKeyword", "actHighlight"})
        commands.onUpdate(name, [this, text](QAction& a) { a.setEnabled(enabled(text())); });
}

bool FindOnPage::enabled(const QString& text) const
{
    if (text.isEmpty() || !m_services.pages)
        return false;
    TfrmPage* page = m_services.pages->activePage();
    return page && page->WB() && page->WB()->hasDocument();
}

void FindOnPage::record(const QString& text)
{
    if (m_services.recordKeyword)
        m_services.recordKeyword(text);
}

void FindOnPage::Find(const QString& keywords)
{
    if (!enabled(keywords))
        return;
    enqueue([this, keywords] { runFind(keywords); });
    record(keywords);
}

void FindOnPage::Highlight(const QString& keywords)
{
    if (!enabled(keywords))
        return;
    enqueue([this, keywords] { runHighlight(keywords); });
    record(keywords);
}

void FindOnPage::enqueue(std::function<void()> work)
{
    if (m_busy && m_busySince.elapsed() > kGiveUpAfterMs) {
        ++m_operation;
        m_busy = false;
    }
    if (m_busy) {
        if (m_waiting.size() < kMaxWaiting)
            m_waiting.push_back(std::move(work));
        return;
    }
    m_busy = true;
    m_busySince.start();
    ++m_operation;
    work();
}

void FindOnPage::watchEngine(Engine* engine, quint64 operation)
{
    QObject::disconnect(m_engineGone);
    m_engineGone = connect(engine, &QObject::destroyed, this, [this, operation] { done(operation); });
}

void FindOnPage::done(quint64 operation)
{
    if (operation != m_operation || !m_busy)
        return;
    QObject::disconnect(m_engineGone);
    m_busy = false;
    emit finished();
    if (!m_waiting.empty()) {
        std::function<void()> next = std::move(m_waiting.front());
        m_waiting.pop_front();
        enqueue(std::move(next));
    }
}

void FindOnPage::runFind(const QString& text)
{
    const quint64 op = m_operation;
    TfrmPage* page = m_services.pages->activePage();
    Engine* engine = page ? page->WB() : nullptr;
    if (!engine || !engine->hasDocument()) {
        done(op);
        return;
    }
    const bool fresh = m_restart || m_findPage != page;
    m_restart = false;
    if (fresh) {
        m_findPage = page;
        m_lastActive = 0;
    }
    const int previous = m_lastActive;
    QPointer<FindOnPage> self(this);
    QPointer<Engine> target(engine);
    // An engine that goes while it works ends the command.
    watchEngine(engine, op);
    auto current = [self, op] { return self && self->m_operation == op && self->m_busy; };

    // Another search on the page (its find bar) ends first: the search starts from the selection.
    engine->findText(QString(), 0, {});
    engine->runShellScript(PageTextScripts::findStart(fresh), [=](const QVariant& start) {
        if (!current())
            return;
        if (!target) {
            self->done(op);
            return;
        }
        const bool hadStart = start.toMap().value(QStringLiteral("start")).toBool();
        target->findText(text, 0, [=](const Engine::FindResult& result) {
            if (!current())
                return;
            if (!target) {
                self->done(op);
                return;
            }
            if (result.matches <= 0) {
                self->findReachedEnd(target);
                self->done(op);
                return;
            }
            // Ending the find leaves the occurrence selected, and the next one starts behind it.
            target->findText(QString(), 0, {});
            target->runShellScript(PageTextScripts::findCheck(), [=](const QVariant& check) {
                if (!current())
                    return;
                const QVariantMap m = check.toMap();
                if (FindPassedTheEnd(previous, result.activeMatch, m.value(QStringLiteral("selection")).toBool(),
                                     m.value(QStringLiteral("before")).toBool(), hadStart))
                    self->findReachedEnd(target);
                else
                    self->m_lastActive = result.activeMatch;
                self->done(op);
            });
        });
    });
}

void FindOnPage::findReachedEnd(Engine* engine)
{
    if (engine)
        engine->runShellScript(PageTextScripts::unselect(), {});
    m_restart = true;
    m_lastActive = 0;
    if (m_services.prompts)
        m_services.prompts->inform(m_services.dialogParent, MessageText("sFinishedSearch"));
}

void FindOnPage::runHighlight(const QString& text)
{
    const quint64 op = m_operation;
    TfrmPage* page = m_services.pages->activePage();
    Engine* engine = page ? page->WB() : nullptr;
    if (!engine || !engine->hasDocument()) {
        done(op);
        return;
    }
    engine->activateDocument();
    const QStringList words = SplitKeywords(text);
    const QStringList& painted = page->highlightedKeywords();
    // The same keywords again switch the highlighting off.
    const bool switchOff = !painted.isEmpty() && painted.join(QLatin1Char('\n')) == words.join(QLatin1Char('\n'));

    QPointer<FindOnPage> self(this);
    QPointer<TfrmPage> target(page);
    // A new document carries no paint: an answer about the old one is dropped.
    auto stale = std::make_shared<bool>(false);
    auto watch = std::make_shared<QMetaObject::Connection>(
        connect(engine, &Engine::downloadBegin, this, [stale] { *stale = true; }));
    watchEngine(engine, op);

    engine->runShellScript(
        PageTextScripts::highlight(switchOff ? QStringList() : words, HighlightColours()),
        [self, op, target, stale, watch, switchOff, words](const QVariant& value) {
            QObject::disconnect(*watch);
            if (!self || self->m_operation != op || !self->m_busy)
                return;
            if (target && !*stale) {
                if (switchOff) {
                    target->highlightedKeywords().clear();
                } else if (value.isValid()) {
                    if (value.toMap().value(QStringLiteral("painted")).toInt() > 0) {
                        target->highlightedKeywords() = words;
                    } else {
                        // The old paint is gone as well: nothing is painted now.
                        target->highlightedKeywords().clear();
                        if (self->m_services.prompts)
                            self->m_services.prompts->inform(self->m_services.dialogParent, MessageText("sNoKeywords"));
                    }
                }
            }
            self->done(op);
        });
}
