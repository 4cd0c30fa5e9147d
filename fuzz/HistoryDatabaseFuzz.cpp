// The history file: a store file patched with the input (or the input itself when it is a whole
// database) is opened, read through every query the views make, and still records a visit. A
// file the store cannot use is moved aside and a new history starts; nothing ends the program.
#include "FuzzTargets.h"

#include "platform/UrlHistory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QDateTime kWhen(QDate(2026, 3, 12), QTime(14, 0));

QCoreApplication& Application()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    [[maybe_unused]] static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

// A small store with a few pages, made once.
const QByteArray& Template()
{
    static const QByteArray bytes = [] {
        QTemporaryDir folder;
        const QString file = folder.path() + "/history.sqlite";
        {
            UrlHistory store(file);
            for (int i = 0; i < 40; ++i)
                store.record(QStringLiteral("http://site%1.example.com/page%2").arg(i % 7).arg(i),
                             QStringLiteral("Title %1").arg(i), kWhen.addSecs(-3600 * i));
            store.flush();
        }
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return bytes;
}

}  // namespace

void FuzzHistoryDatabase(QByteArrayView data)
{
    Application();
    QByteArray bytes;
    if (data.size() >= 16 && data.first(16) == QByteArrayView("SQLite format 3\0", 16)) {
        bytes = data.toByteArray();
    } else {
        // The first two bytes place the rest inside a good file.
        bytes = Template();
        const qsizetype at = data.size() >= 2 ? ((uchar(data[0]) << 8 | uchar(data[1])) * 4) % qMax<qsizetype>(bytes.size(), 1) : 0;
        const QByteArrayView patch = data.size() >= 2 ? data.sliced(2) : data;
        for (qsizetype i = 0; i < patch.size() && at + i < bytes.size(); ++i)
            bytes[at + i] = patch[i];
    }
    QTemporaryDir folder;
    const QString file = folder.path() + "/history.sqlite";
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return;
    }
    {
        UrlHistory store(file);
        FUZZ_CHECK(store.flush());
        FUZZ_CHECK(store.state() == UrlHistory::State::Open);
        for (int view = 0; view < 3; ++view) {
            HistoryQuery query;
            query.order = view == 1 ? HistoryQuery::Order::UrlAscending : HistoryQuery::Order::LastVisitNewestFirst;
            query.urlPrefix = view == 2 ? QStringLiteral("http://") : QString();
            query.text = view == 2 ? QStringLiteral("title") : QString();
            for (const HistoryEntry& entry : store.enumerate(query))
                FUZZ_CHECK(!entry.title.isEmpty() || entry.url.isEmpty());
        }
        store.visitedBetween(kWhen.addDays(-1), kWhen);
        store.anyVisitBetween({}, {});
        store.suggestions(QStringLiteral("site"), 16);
        // Whatever the file held, the history goes on recording.
        store.record(QStringLiteral("http://recorded.example.com/"), QStringLiteral("Recorded"), kWhen);
        FUZZ_CHECK(store.flush());
        HistoryQuery recorded;
        recorded.text = QStringLiteral("recorded.example.com");
        FUZZ_CHECK(store.enumerate(recorded).size() == 1);
        QCoreApplication::sendPostedEvents();
    }
    QCoreApplication::sendPostedEvents();
}
