// The browsing history: every visit of a top-level page (address, title, time) in an SQLite file
// in the profile folder. Visits are written on a thread of the store's own, so recording costs
// the window's thread only a queue entry; the views read through a connection of their own,
// which the write-ahead log lets read while visits are written. A file that is damaged or made
// by a newer version is moved aside, said, and a new history started.
#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

struct sqlite3;
class VisitedLinks;

// One page of the history as the views list it.
struct HistoryEntry {
    QString url;
    QString title;  // the page's title, or its URL when it had none or "about:blank"
    QDateTime lastVisit;  // in UTC
    bool operator==(const HistoryEntry&) const = default;
};

// Which pages an enumeration returns and in which order.
struct HistoryQuery {
    enum class Order { UrlAscending, LastVisitNewestFirst };
    Order order = Order::LastVisitNewestFirst;
    QString urlPrefix;       // the URL begins with it, A to Z without regard to case; empty: any
    QString text;            // occurs in the title or the URL, A to Z without regard to case
    QDateTime visitedSince;  // last visit not earlier; invalid: any time
    int limit = -1;          // at most this many; negative: all
};

class UrlHistory : public QObject {
    Q_OBJECT
public:
    // The schema this program writes; a file with a higher number is from a newer version.
    static constexpr int kSchemaVersion = 1;
    enum class State { Opening, Open, Unavailable };

    // Opens (or makes) the file on the store's thread; visits recorded meanwhile wait for it.
    explicit UrlHistory(const QString& file, QObject* parent = nullptr);
    ~UrlHistory() override;

    QString file() const { return m_file; }
    State state() const { return m_state.load(); }
    // Waits until everything recorded so far is written (and the file opened); false when the
    // store is unavailable or the wait ran out.
    bool flush(int timeoutMs = 10000);

    // The engine's visited links, kept in step with what the history forgets; may be none.
    void setVisitedLinks(VisitedLinks* links) { m_links = links; }

    // Records a visit; an empty title keeps the one the page had.
    void record(const QString& url, const QString& title, const QDateTime& when);
    // The title of a page arrived after its visit was recorded.
    void setTitle(const QString& url, const QString& title);
    // Deletes the visits before the time and the pages left without a visit, in the background;
    // the engine forgets those pages' links.
    void expireBefore(const QDateTime& before);
    // Deletes every visit, and the engine's visited links; false when the file could not be
    // emptied (the links are forgotten all the same).
    bool Clear();

    // The pages the query asks for (nothing until the file is open).
    QList<HistoryEntry> enumerate(const HistoryQuery& query) const;
    // The pages with a visit in [from, to), each with its latest visit in that time, newest first.
    QList<HistoryEntry> visitedBetween(const QDateTime& from, const QDateTime& to) const;
    bool anyVisitBetween(const QDateTime& from, const QDateTime& to) const;
    // Addresses for the address bar: those that, or whose part after the scheme and a "www.",
    // begin with the typed text without regard to case, most recently visited first.
    QStringList suggestions(const QString& typed, int limit) const;

signals:
    // The file is open (or could not be): views built before show nothing and may be rebuilt.
    void stateChanged();

private:
    using Task = std::function<void(sqlite3*)>;
    void post(Task task);
    void run();
    bool openOnThread();
    sqlite3* reader() const;
    // Runs on the window's thread once the store's thread has something to say.
    void later(std::function<void()> work);

    QString m_file;
    VisitedLinks* m_links = nullptr;
    std::atomic<State> m_state{State::Opening};

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_tasks;
    bool m_stopping = false;
    std::thread m_thread;
    sqlite3* m_writer = nullptr;  // the store's thread only
    mutable sqlite3* m_reader = nullptr;  // the window's thread only
    mutable bool m_readerFailed = false;
};

// The store's keys for prefix lookups, in lower case: the URL, what follows its "://", and what
// follows a "www." there (empty when there is no such part).
QString HistoryUrlKey(const QString& url);
QString HistoryRestKey(const QString& url);
QString HistoryBareKey(const QString& url);
