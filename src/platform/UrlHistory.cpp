#include "platform/UrlHistory.h"

#include "platform/SafeFile.h"
#include "platform/VisitedLinks.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <limits>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <sqlite3.h>

namespace {

// A prepared statement that finalizes itself. Every value reaches SQLite as a bound parameter.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (db && sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            qWarning("history: %s", sqlite3_errmsg(db));
            m_stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    Statement& bind(int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        if (m_stmt)
            sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, qint64 value)
    {
        if (m_stmt)
            sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or the error.
    int step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    bool exec()
    {
        const int rc = step();
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    QString text(int column) const
    {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, column)) : QString();
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

bool Exec(sqlite3* db, const char* sql)
{
    return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A to Z in small letters and nothing else: the views compare without regard to that case only.
QString AsciiLower(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

// What a search looks through, kept narrow apart from the pages: the title and the URL, A to
// Z in small letters (the store's lower() changes nothing else).
constexpr const char* kSearchKeySql =
    "INSERT OR REPLACE INTO search(id, key) SELECT id, lower(title) || char(1) || lower(url) FROM pages WHERE url = ?1";

QString LikePattern(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

HistoryEntry EntryOf(const QString& url, const QString& title, qint64 ms)
{
    const bool untitled = title.isEmpty() || title == QLatin1String("about:blank");
    // In UTC: the same instant as local time, without a time-zone lookup for every row.
    return HistoryEntry{url, untitled ? url : title, QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)};
}

// contains(haystack, needle): whether the text holds the other, byte for byte, as a search
// of the whole history asks of every page.
void ContainsFunction(sqlite3_context* context, int, sqlite3_value** values)
{
    const void* haystack = sqlite3_value_blob(values[0]);
    const int haystackSize = sqlite3_value_bytes(values[0]);
    const void* needle = sqlite3_value_blob(values[1]);
    const int needleSize = sqlite3_value_bytes(values[1]);
    const bool found = needleSize == 0 || (haystack && needle && memmem(haystack, size_t(haystackSize), needle, size_t(needleSize)));
    sqlite3_result_int(context, found ? 1 : 0);
}

void RegisterFunctions(sqlite3* db)
{
    sqlite3_create_function(db, "contains", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                            ContainsFunction, nullptr, nullptr);
}

// The page, its visit and its search key, inside the caller's transaction.
bool WriteVisit(sqlite3* db, const QString& url, const QString& title, qint64 ms)
{
    Statement page(db, "INSERT INTO pages(url, title, last_visit, visit_count, url_key, rest_key, bare_key) "
                       "VALUES(?1, ?2, ?3, 1, ?4, ?5, ?6) "
                       "ON CONFLICT(url) DO UPDATE SET last_visit = max(last_visit, excluded.last_visit), "
                       "visit_count = visit_count + 1, "
                       "title = CASE WHEN excluded.title <> '' THEN excluded.title ELSE title END");
    page.bind(1, url).bind(2, title).bind(3, ms).bind(4, HistoryUrlKey(url)).bind(5, HistoryRestKey(url));
    page.bind(6, HistoryBareKey(url));
    Statement visit(db, "INSERT INTO visits(page, time) SELECT id, ?2 FROM pages WHERE url = ?1");
    visit.bind(1, url).bind(2, ms);
    Statement search(db, kSearchKeySql);
    search.bind(1, url);
    return page.exec() && visit.exec() && search.exec();
}

// Whether the file does what the store asks of it: a visit written and found again by the
// views' lookups, then taken back. A file whose checks pass may still have lost its shape.
bool ProbeWorks(sqlite3* db, int* code)
{
    const QString url = QStringLiteral("http://probe.invalid/");
    *code = SQLITE_OK;
    if (!Exec(db, "BEGIN IMMEDIATE")) {
        *code = sqlite3_errcode(db);
        return false;
    }
    bool ok = WriteVisit(db, url, QStringLiteral("Probe"), 0);
    if (ok) {
        Statement found(db, "SELECT count(*) FROM search CROSS JOIN pages USING (id) "
                            "WHERE contains(key, 'probe.invalid') AND +url_key >= 'http://' AND url = ?1");
        found.bind(1, url);
        ok = found.step() == SQLITE_ROW && found.integer(0) == 1;
    }
    if (ok) {
        Statement visits(db, "SELECT count(*) FROM visits JOIN pages ON pages.id = visits.page WHERE time = 0 AND url = ?1");
        visits.bind(1, url);
        ok = visits.step() == SQLITE_ROW && visits.integer(0) >= 1;
    }
    if (!ok)
        *code = sqlite3_errcode(db);
    Exec(db, "ROLLBACK");
    return ok;
}

// Whether a failure to open or read the file is the file's own: every failure but a full disk,
// another program holding the file and the file's access rights, which the user set. A damaged
// file can fail in any way (a header that asks for more memory than there is reads as "out of
// memory"), and a file kept that fails at every start would keep the history off for good. A
// failure without an error (a visit written and not found again) is the file's too.
bool IsDamage(int code)
{
    switch (code & 0xff) {
    case SQLITE_FULL:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return false;
    default:
        return true;
    }
}

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS pages(
  id INTEGER PRIMARY KEY,
  url TEXT NOT NULL UNIQUE,
  title TEXT NOT NULL DEFAULT '',
  last_visit INTEGER NOT NULL,
  visit_count INTEGER NOT NULL DEFAULT 0,
  url_key TEXT NOT NULL,
  rest_key TEXT NOT NULL,
  bare_key TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS pages_last_visit ON pages(last_visit);
CREATE INDEX IF NOT EXISTS pages_url_key ON pages(url_key);
CREATE INDEX IF NOT EXISTS pages_rest_key ON pages(rest_key);
CREATE INDEX IF NOT EXISTS pages_bare_key ON pages(bare_key);
CREATE TABLE IF NOT EXISTS search(
  id INTEGER PRIMARY KEY REFERENCES pages(id) ON DELETE CASCADE,
  key TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS visits(
  id INTEGER PRIMARY KEY,
  page INTEGER NOT NULL REFERENCES pages(id) ON DELETE CASCADE,
  time INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS visits_time ON visits(time);
CREATE INDEX IF NOT EXISTS visits_page ON visits(page);
PRAGMA user_version = 1;
)sql";

// The first free name beside the file for a damaged copy.
QString AsideName(const QString& file)
{
    QString name = file + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo(name).exists() || QFileInfo(name).isSymLink(); ++n)
        name = file + QStringLiteral(".damaged-%1").arg(n);
    return name;
}

}  // namespace

QString HistoryUrlKey(const QString& url)
{
    return url.toLower();
}

QString HistoryRestKey(const QString& url)
{
    const QString key = url.toLower();
    const qsizetype mark = key.indexOf(QLatin1String("://"));
    return mark >= 0 ? key.mid(mark + 3) : QString();
}

QString HistoryBareKey(const QString& url)
{
    const QString rest = HistoryRestKey(url);
    return rest.startsWith(QLatin1String("www.")) ? rest.mid(4) : QString();
}

UrlHistory::UrlHistory(const QString& file, QObject* parent) : QObject(parent), m_file(file)
{
    m_thread = std::thread([this] { run(); });
}

UrlHistory::~UrlHistory()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
    sqlite3_close_v2(m_reader);
}

void UrlHistory::later(std::function<void()> work)
{
    // Dropped when the store is gone before the window's thread gets to it.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void UrlHistory::post(Task task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void UrlHistory::run()
{
    const bool open = openOnThread();
    m_state = open ? State::Open : State::Unavailable;
    later([this] { emit stateChanged(); });
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            // What was recorded before the end is still written.
            if (m_tasks.empty())
                break;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task(m_writer);
    }
    if (m_writer) {
        // Folds the write-ahead log back into the file, so that it is one file at rest.
        sqlite3_wal_checkpoint_v2(m_writer, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_close_v2(m_writer);
        m_writer = nullptr;
    }
}

bool UrlHistory::openOnThread()
{
    // Returns the open connection, or null with the reason and whether the file is damaged
    // (to be moved aside) rather than out of reach (to be left alone).
    auto tryOpen = [this](QString* reason, bool* damaged) -> sqlite3* {
        *damaged = false;
        const QFileInfo info(m_file);
        if ((info.exists() && !info.isFile()) || (info.isSymLink() && !info.exists())) {
            *damaged = true;
            *reason = QStringLiteral("it is not a regular file");
            return nullptr;
        }
        // With no file there, nothing can be damaged: what fails is the folder.
        const bool existed = EntryExists(m_file);
        sqlite3* db = nullptr;
        const QByteArray path = QFile::encodeName(m_file);
        int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        auto fail = [&](int code) -> sqlite3* {
            *reason = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
            *damaged = existed && IsDamage(code);
            sqlite3_close_v2(db);
            return nullptr;
        };
        if (rc != SQLITE_OK)
            return fail(rc);
        // Reading what the file holds: a plain error there is a file this SQLite cannot read at
        // all ("unsupported file format"), which is damage; a locked or unreachable file has codes
        // of its own.
        auto unreadable = [&](int code) -> sqlite3* { return fail((code & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : code); };
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 5000);
        int version = 0;
        {
            Statement s(db, "PRAGMA user_version");
            rc = s.step();
            if (rc != SQLITE_ROW)
                return unreadable(rc == SQLITE_DONE ? SQLITE_CORRUPT : sqlite3_errcode(db));
            version = int(s.integer(0));
        }
        if (version > kSchemaVersion) {
            sqlite3_close_v2(db);
            *damaged = true;
            *reason = QStringLiteral("it was written by a newer version of the program");
            return nullptr;
        }
        {
            // The structure of every page; the full check of every index entry would take seconds
            // for a large history at each start, and the probe below finds what matters of that.
            Statement s(db, "PRAGMA quick_check(1)");
            rc = s.step();
            if (rc != SQLITE_ROW)
                return unreadable(sqlite3_errcode(db));
            if (s.text(0) != QLatin1String("ok")) {
                sqlite3_close_v2(db);
                *damaged = true;
                *reason = QStringLiteral("its contents are damaged");
                return nullptr;
            }
        }
        if (version == 0) {
            Statement s(db, "SELECT count(*) FROM sqlite_master");
            if (s.step() != SQLITE_ROW)
                return unreadable(sqlite3_errcode(db));
            if (s.integer(0) != 0) {
                sqlite3_close_v2(db);
                *damaged = true;
                *reason = QStringLiteral("it is not a history file");
                return nullptr;
            }
        }
        {
            Statement s(db, "PRAGMA journal_mode=WAL");
            s.step();
        }
        // What is deleted (expired or cleared visits) is overwritten, not left in free space.
        if (!Exec(db, "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; PRAGMA secure_delete=ON;") || !Exec(db, "BEGIN IMMEDIATE")
            || !Exec(db, kSchema) || !Exec(db, "COMMIT"))
            return fail(sqlite3_errcode(db));
        RegisterFunctions(db);
        if (int probe = SQLITE_OK; !ProbeWorks(db, &probe)) {
            // A full disk or a file another program holds is no damage: the file stays as it is.
            if (!IsDamage(probe))
                return fail(probe);
            sqlite3_close_v2(db);
            *damaged = true;
            *reason = QStringLiteral("its contents are damaged");
            return nullptr;
        }
        return db;
    };

    QString reason;
    bool damaged = false;
    m_writer = tryOpen(&reason, &damaged);
    if (m_writer)
        return true;
    if (!damaged) {
        const QString text = QStringLiteral("The history file \"%1\" could not be opened: %2. Visits are not recorded in this run.")
                                 .arg(m_file, reason);
        later([this, text] { ReportFileProblem(m_file, text); });
        return false;
    }
    // The damaged file and its log go aside together: a log left behind would be read into the
    // new file.
    const QString aside = AsideName(m_file);
    const bool moved = QFile::rename(m_file, aside);
    if (moved) {
        if (QFileInfo::exists(m_file + QStringLiteral("-wal")))
            QFile::rename(m_file + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
        QFile::remove(m_file + QStringLiteral("-shm"));
        QString second;
        m_writer = tryOpen(&second, &damaged);
    }
    const QString text =
        moved && m_writer
            ? QStringLiteral("The history file \"%1\" could not be read: %2. It was moved aside as \"%3\" and a new history was started.")
                  .arg(m_file, reason, aside)
            : QStringLiteral("The history file \"%1\" could not be read: %2, and it could not be replaced. Visits are not recorded in this run.")
                  .arg(m_file, reason);
    later([this, text] { ReportFileProblem(m_file, text); });
    return m_writer != nullptr;
}

bool UrlHistory::flush(int timeoutMs)
{
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> result = done->get_future();
    post([done](sqlite3* db) { done->set_value(db != nullptr); });
    if (result.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready)
        return false;
    return result.get();
}

void UrlHistory::record(const QString& url, const QString& title, const QDateTime& when)
{
    if (url.isEmpty())
        return;
    const qint64 ms = when.toMSecsSinceEpoch();
    post([url, title, ms](sqlite3* db) {
        if (!db || !Exec(db, "BEGIN IMMEDIATE"))
            return;
        Exec(db, WriteVisit(db, url, title, ms) ? "COMMIT" : "ROLLBACK");
    });
}

void UrlHistory::setTitle(const QString& url, const QString& title)
{
    if (url.isEmpty() || title.isEmpty())
        return;
    post([url, title](sqlite3* db) {
        Statement s(db, "UPDATE pages SET title = ?2 WHERE url = ?1");
        s.bind(1, url).bind(2, title);
        Statement search(db, kSearchKeySql);
        search.bind(1, url);
        if (s.exec())
            search.exec();
    });
}

void UrlHistory::expireBefore(const QDateTime& before)
{
    const qint64 ms = before.toMSecsSinceEpoch();
    post([this, ms](sqlite3* db) {
        if (!db || !Exec(db, "BEGIN IMMEDIATE"))
            return;
        QStringList gone;
        Statement visits(db, "DELETE FROM visits WHERE time < ?1");
        visits.bind(1, ms);
        bool ok = visits.exec();
        if (ok) {
            Statement pages(db, "DELETE FROM pages WHERE NOT EXISTS (SELECT 1 FROM visits WHERE visits.page = pages.id) "
                                "RETURNING url");
            int rc;
            while ((rc = pages.step()) == SQLITE_ROW)
                gone << pages.text(0);
            ok = rc == SQLITE_DONE;
        }
        ok = ok && Exec(db, "COMMIT");
        if (!ok) {
            Exec(db, "ROLLBACK");
            return;
        }
        if (!gone.isEmpty())
            later([this, gone] {
                if (m_links)
                    m_links->forget(gone);
            });
    });
}

bool UrlHistory::Clear()
{
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> result = done->get_future();
    post([done](sqlite3* db) {
        bool ok = db && Exec(db, "BEGIN IMMEDIATE");
        if (ok) {
            ok = Exec(db, "DELETE FROM visits; DELETE FROM search; DELETE FROM pages;");
            ok = ok && Exec(db, "COMMIT");
            if (!ok)
                Exec(db, "ROLLBACK");
        }
        // Deleted rows are not left readable in the log or in free pages of the file.
        if (ok)
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        done->set_value(ok);
    });
    const bool ok = result.wait_for(std::chrono::seconds(30)) == std::future_status::ready && result.get();
    if (m_links)
        m_links->forgetAll();
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Reading, on the window's thread

sqlite3* UrlHistory::reader() const
{
    if (m_reader || m_readerFailed || m_state.load() != State::Open)
        return m_reader;
    const QByteArray path = QFile::encodeName(m_file);
    if (sqlite3_open_v2(path.constData(), &m_reader, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(m_reader);
        m_reader = nullptr;
        m_readerFailed = true;
        return nullptr;
    }
    sqlite3_busy_timeout(m_reader, 2000);
    RegisterFunctions(m_reader);
    // The views read the whole file at times: from memory, not a small cache.
    Exec(m_reader, "PRAGMA query_only=1; PRAGMA cache_size=-65536; PRAGMA mmap_size=268435456;");
    return m_reader;
}

QList<HistoryEntry> UrlHistory::enumerate(const HistoryQuery& query) const
{
    QList<HistoryEntry> out;
    sqlite3* db = reader();
    if (!db)
        return out;
    QByteArray sql = query.text.isEmpty() ? "SELECT url, title, last_visit FROM pages WHERE 1"
                                          : "SELECT url, title, last_visit FROM search CROSS JOIN pages USING (id) WHERE 1";
    if (!query.urlPrefix.isEmpty())
        sql += " AND +url_key >= ?1 AND +url_key < ?5 AND url LIKE ?6 ESCAPE '\\'";
    if (!query.text.isEmpty())
        sql += " AND contains(key, ?2)";
    if (query.visitedSince.isValid())
        sql += " AND last_visit >= ?3";
    // Sorting what matched costs less than walking the whole index for a few matches.
    sql += query.order == HistoryQuery::Order::UrlAscending ? " ORDER BY url" : " ORDER BY +last_visit DESC";
    sql += " LIMIT ?4";
    Statement s(db, sql.constData());
    if (!query.urlPrefix.isEmpty()) {
        // A cheap range of the lower-case key first; the pattern then keeps the case rule of A to Z.
        const QString low = HistoryUrlKey(query.urlPrefix);
        s.bind(1, low).bind(5, low + QChar(0xDBFF) + QChar(0xDFFF));
        s.bind(6, LikePattern(query.urlPrefix) + QLatin1Char('%'));
    }
    if (!query.text.isEmpty())
        s.bind(2, AsciiLower(query.text));
    if (query.visitedSince.isValid())
        s.bind(3, query.visitedSince.toMSecsSinceEpoch());
    s.bind(4, qint64(query.limit));
    while (s.step() == SQLITE_ROW)
        out << EntryOf(s.text(0), s.text(1), s.integer(2));
    return out;
}

QList<HistoryEntry> UrlHistory::visitedBetween(const QDateTime& from, const QDateTime& to) const
{
    QList<HistoryEntry> out;
    sqlite3* db = reader();
    if (!db)
        return out;
    Statement s(db, "SELECT p.url, p.title, max(v.time) AS t FROM visits v JOIN pages p ON p.id = v.page "
                    "WHERE v.time >= ?1 AND v.time < ?2 GROUP BY p.id ORDER BY t DESC");
    s.bind(1, from.isValid() ? from.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min());
    s.bind(2, to.isValid() ? to.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max());
    while (s.step() == SQLITE_ROW)
        out << EntryOf(s.text(0), s.text(1), s.integer(2));
    return out;
}

bool UrlHistory::anyVisitBetween(const QDateTime& from, const QDateTime& to) const
{
    sqlite3* db = reader();
    if (!db)
        return false;
    Statement s(db, "SELECT 1 FROM visits WHERE time >= ?1 AND time < ?2 LIMIT 1");
    s.bind(1, from.isValid() ? from.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min());
    s.bind(2, to.isValid() ? to.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max());
    return s.step() == SQLITE_ROW;
}

QStringList UrlHistory::suggestions(const QString& typed, int limit) const
{
    QStringList out;
    sqlite3* db = reader();
    if (!db || typed.isEmpty() || limit <= 0)
        return out;
    const QString low = typed.toLower();
    // Everything that begins with the text sorts from the text to the text and the highest
    // character: three index ranges, not a scan.
    const QString high = low + QChar(0xDBFF) + QChar(0xDFFF);
    Statement s(db, "SELECT url FROM pages WHERE (url_key >= ?1 AND url_key < ?2) OR (rest_key >= ?1 AND rest_key < ?2) "
                    "OR (bare_key >= ?1 AND bare_key < ?2) "
                    "ORDER BY last_visit DESC LIMIT ?3");
    s.bind(1, low).bind(2, high).bind(3, qint64(limit));
    while (s.step() == SQLITE_ROW)
        out << s.text(0);
    return out;
}
