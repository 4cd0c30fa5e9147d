// Find and Highlight on the page in front, for the search bar's text: Find moves the selection
// to the next occurrence of the whole text and says when the page has no more; Highlight paints
// every occurrence of each keyword in a colour of its own, and the next use with the same
// keywords takes the paint off again.
#pragma once

#include "platform/Engine.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <functional>

class CommandTable;
class PageManager;
class Prompts;
class QWidget;
class TfrmPage;

// The keywords of a search text: spaces outside double-quoted phrases and a typed "+" separate
// them, and a keyword in double quotes loses them. A part that begins with "+" is taken whole.
QStringList SplitKeywords(const QString& text);

// The background colours of the keywords, by position modulo 6.
const QStringList& HighlightColours();

// Whether a Find that the engine answered went past the end of the page. previousActive: the
// number of the occurrence the last Find found in this search, 0 when this one starts it;
// selection: the engine left an occurrence selected; before: it lies before the point the find
// started from; hadStart: the find started from a selection (not from the page's top).
bool FindPassedTheEnd(int previousActive, int active, bool selection, bool before, bool hadStart);

class FindOnPage : public QObject {
    Q_OBJECT
public:
    struct Services {
        PageManager* pages = nullptr;
        Prompts* prompts = nullptr;
        QWidget* dialogParent = nullptr;
        // The search bar's text; nothing to search without it.
        std::function<QString()> searchText;
        // Records a searched text in the keyword lists.
        std::function<void(const QString&)> recordKeyword;
    };
    explicit FindOnPage(Services services, QObject* parent = nullptr);

    void setSearchText(std::function<QString()> source) { m_services.searchText = std::move(source); }
    void setKeywordRecorder(std::function<void(const QString&)> record) { m_services.recordKeyword = std::move(record); }

    // actFindKeyword (F3) and actHighlight, enabled while there is a text and a document.
    void registerCommands(CommandTable& commands);

    void Find(const QString& keywords);
    void Highlight(const QString& keywords);
    // The next Find starts a new search from the current selection.
    void markRestart() { m_restart = true; }
    bool restartPending() const { return m_restart; }
    // A Find or Highlight waits for the engine.
    bool busy() const { return m_busy; }

signals:
    // A Find or Highlight has had the engine's last answer (or gave up on it).
    void finished();

private:
    bool enabled(const QString& text) const;
    void enqueue(std::function<void()> work);
    void runFind(const QString& text);
    void runHighlight(const QString& text);
    void findReachedEnd(Engine* engine);
    void done(quint64 operation);
    void watchEngine(Engine* engine, quint64 operation);
    void record(const QString& text);

    Services m_services;
    // The search in progress: its page and the occurrence found last there.
    QPointer<TfrmPage> m_findPage;
    int m_lastActive = 0;
    bool m_restart = true;

    // One command at a time talks to the engine; presses meanwhile wait their turn.
    bool m_busy = false;
    quint64 m_operation = 0;
    QMetaObject::Connection m_engineGone;
    QElapsedTimer m_busySince;
    std::deque<std::function<void()>> m_waiting;
};
