// What an engine started ahead of its page window reports, held until a page window has taken
// it: the text it started loading, and the events it would have told meanwhile, told in order
// from the event loop once the window navigates.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QObject;
class QWebEnginePage;

class EngineStartedAhead {
public:
    // The queued telling of held events ends with `engine`.
    explicit EngineStartedAhead(QObject* engine) : m_engine(engine) {}

    // The engine starts loading `text` ahead of its window: from now on its reports are held.
    void start(const QString& text);
    // Still waiting for the page window to navigate.
    bool waiting() const { return m_text.has_value(); }
    // The page window navigates to `text`: the wait ends, and true when the engine was started
    // ahead for this very text (its load runs on).
    bool take(const QString& text);
    // Anything other than the text it started for ends the wait.
    void end();
    // While waiting: runs the event loop, without input, until the page's load has ended
    // (loaded or failed) or msecs have passed.
    void waitForLoad(QWebEnginePage* page, int msecs);

    // A report of the page, held while the engine waits for its page window.
    template <typename... Args, typename F>
    auto held(F handler)
    {
        return [this, handler](Args... args) { deliver([handler, args...] { handler(args...); }); };
    }
    void deliver(std::function<void()> event);

private:
    // The page window has taken the engine: what was held is told, from the event loop.
    void release();

    QObject* m_engine;
    std::optional<QString> m_text;
    bool m_holding = false;
    std::vector<std::function<void()>> m_events;
};
