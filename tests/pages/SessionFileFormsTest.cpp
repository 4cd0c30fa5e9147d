// The page lists, the home pages and shortcut files in every form a profile or a command line can
// give them: devices, FIFOs, folders, huge files, any line end, thousands of pages and long
// addresses. Through the real main window with scripted engines.
#include "support/FileBytes.h"
#include "support/DeviceNodes.h"
#include "support/MainWindowFixture.h"
#include "support/PageWaits.h"

#include "app/CommandTable.h"
#include "mainwindow/HomeMenu.h"
#include "pages/RecentPages.h"
#include "pages/SessionFiles.h"
#include "pages/TfrmPage.h"
#include "platform/SafeFile.h"

#include <QFileInfo>
#include <QMenu>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* kHead = "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nActionWhenExit=1\r\n";


QStringList numbered(int from, int to)
{
    QStringList out;
    for (int i = from; i < to; ++i)
        out << QStringLiteral("http://127.0.0.1/p%1").arg(i);
    return out;
}

// Ends the test run with a message when the code under test blocks (a FIFO read would wait
// forever): the failure names the case instead of a run that never ends.
class HangGuard {
public:
    explicit HangGuard(std::string what)
        : m_thread([this, what = std::move(what)] {
              std::unique_lock lock(m_mutex);
              if (!m_done_cv.wait_for(lock, std::chrono::minutes(2), [this] { return m_done; })) {
                  std::fprintf(stderr, "%s: the program is blocked\n", what.c_str());
                  std::_Exit(1);
              }
          })
    {
    }
    ~HangGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_done_cv.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done_cv;
    bool m_done = false;
    std::thread m_thread;
};

// What a path is on the disk, to show that nothing replaced or changed it.
struct Snapshot {
    mode_t mode = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    QByteArray linkTarget;
    QByteArray head;  // the first bytes of a regular file
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const QString& path)
{
    Snapshot s;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return s;
    s.mode = info.st_mode;
    s.inode = info.st_ino;
    s.size = info.st_size;
    s.modifiedNs = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    if (S_ISLNK(info.st_mode)) {
        char target[4096];
        const ssize_t n = ::readlink(name.constData(), target, sizeof target);
        s.linkTarget = QByteArray(target, n > 0 ? n : 0);
    } else if (S_ISREG(info.st_mode)) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            s.head = f.read(256);
    }
    return s;
}

enum class Form { LinkToNull, LinkToZero, Fifo, Folder, Oversized };

// Makes the path into the hostile form; an oversized file is sparse, one byte over the bound.
void makeForm(const QString& path, Form form, qint64 bound)
{
    const QByteArray name = QFile::encodeName(path);
    switch (form) {
    case Form::LinkToNull:
        ASSERT_EQ(::symlink(OwnDevice(QFileInfo(path).absolutePath(), "null").constData(), name.constData()), 0);
        break;
    case Form::LinkToZero:
        ASSERT_EQ(::symlink(OwnDevice(QFileInfo(path).absolutePath(), "zero").constData(), name.constData()), 0);
        break;
    case Form::Fifo:
        ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
        break;
    case Form::Folder:
        ASSERT_EQ(::mkdir(name.constData(), 0700), 0);
        break;
    case Form::Oversized: {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[InternetShortcut]\r\nURL=http://127.0.0.1/head\r\n");
        ASSERT_TRUE(f.resize(bound + 1));
        break;
    }
    }
}

const char* formName(Form form)
{
    switch (form) {
    case Form::LinkToNull: return "link to /dev/null";
    case Form::LinkToZero: return "link to /dev/zero";
    case Form::Fifo: return "FIFO";
    case Form::Folder: return "folder";
    case Form::Oversized: return "oversized";
    }
    return "";
}
}  // namespace

class SessionFileForms : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ResetFileProblemReports();
        SetFileProblemHandler([this](const QString& path, const QString& message) {
            reports << QFileInfo(path).fileName() + ": " + message;
        });
        writeSettingsFile(QByteArray(kHead) + "\r\n");
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        SetFileProblemHandler({});
        ResetFileProblemReports();
    }
    PageManager& pm() { return window->pages(); }
    TfrmPage* load(const QString& address)
    {
        pm().OpenText(address);
        TfrmPage* page = pm().pagesInTabOrder().last();
        engineOf(page)->simulateLoad(address, address);
        return page;
    }
    void closePage(TfrmPage* page)
    {
        pm().postClose(page);
        letPendingWorkRun();
    }
    void run(const char* name)
    {
        window->commands().runUpdates();
        window->commands()[name]->trigger();
    }
    QByteArray file(const QString& name) const
    {
        QFile f(profile.file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void putFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(profile.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The start again on the same profile, as the next run of the program.
    void restart()
    {
        window.reset();
        CloseSettings();
        opened.clear();
        start();
    }

    QStringList reports;
};

// ---------------------------------------------------------------------------------------------
// Files that are no regular files of a bounded size

struct FormCase {
    const char* file;
    Form form;
};

class SessionFileFormsTable : public SessionFileForms, public ::testing::WithParamInterface<FormCase> {};

TEST_P(SessionFileFormsTable, AnUnreadableFileNeitherStopsTheProgramNorIsReplaced)
{
    const FormCase& c = GetParam();
    const QString name = QString::fromLatin1(c.file);
    const bool shortcut = name.endsWith(".url");
    const QString path = profile.file(name);
    makeForm(path, c.form, name == "pages.dat" ? SessionLimits::kMaxPagesFileBytes : kMaxDataFileBytes);
    if (HasFatalFailure())
        return;
    const Snapshot before = snapshot(path);
    if (shortcut)
        ctx.commandLine.parameters = {path};

    {
        HangGuard guard(std::string(c.file) + ", " + formName(c.form));
        start();
        ASSERT_TRUE(window->startupComplete());
        if (shortcut) {
            // The shortcut opens a page with no address, and each opening says why, as the
            // favorites say it.
            ASSERT_EQ(pm().pageCount(), 1);
            EXPECT_EQ(engineOf(pm().activePage())->lastNavigated, QString());
            window->WMCopyData(path);
            letPendingWorkRun();
            EXPECT_EQ(pm().pageCount(), 2);
            ASSERT_EQ(prompts.notices.size(), 2) << prompts.notices.join('\n').toStdString();
            for (const QString& notice : prompts.notices)
                EXPECT_EQ(notice, prompts.notices.first());
            EXPECT_TRUE(prompts.notices.first().startsWith("The favorite \"shortcut\" could not be opened: "))
                << prompts.notices.first().toStdString();
        }
        // What writes the lists: loads, a close (a recent page), the Home menu again, a saved exit.
        closePage(load("http://127.0.0.1/closed"));
        load("http://127.0.0.1/open");
        window->homeMenu().RebuildHomeMenu(true);
        EXPECT_EQ(window->homeMenu().entryCount(), 0);
        run("actExit");
        ASSERT_TRUE(window->shuttingDown());
        window.reset();
    }

    EXPECT_EQ(snapshot(path), before) << "the file was changed";
    if (shortcut) {
        EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
        return;
    }
    ASSERT_EQ(reports.size(), 1) << reports.join('\n').toStdString();
    EXPECT_TRUE(reports.first().startsWith(name + ": ")) << reports.first().toStdString();
    EXPECT_TRUE(reports.first().contains("could not be read")) << reports.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, SessionFileFormsTable,
    ::testing::ValuesIn([] {
        std::vector<FormCase> cases;
        for (const char* file : {"pages.dat", "recents.dat", "homepages.dat", "shortcut.url"})
            for (Form form : {Form::LinkToNull, Form::LinkToZero, Form::Fifo, Form::Folder, Form::Oversized})
                cases.push_back({file, form});
        return cases;
    }()),
    [](const auto& info) {
        std::string name = std::string(info.param.file) + "_" + formName(info.param.form);
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// ---------------------------------------------------------------------------------------------
// Line ends

TEST_F(SessionFileForms, CrOnlyFilesAreReadInFull)
{
    putFile("pages.dat", "http://127.0.0.1/a\rhttp://127.0.0.1/b\rhttp://127.0.0.1/c\r");
    putFile("recents.dat", "A\rhttp://127.0.0.1/ra\rB\rhttp://127.0.0.1/rb\r");
    putFile("homepages.dat", "http://127.0.0.1/h1\rhttp://127.0.0.1/h2\r");
    putFile("shortcut.url", "[InternetShortcut]\rURL=http://127.0.0.1/u\r");
    ctx.commandLine.parameters = {profile.file("shortcut.url")};
    start();

    EXPECT_EQ(opened, (QStringList{profile.file("shortcut.url"), "http://127.0.0.1/c", "http://127.0.0.1/b",
                                   "http://127.0.0.1/a"}));
    EXPECT_EQ(engineOf(pm().pagesInTabOrder().first())->lastNavigated, "http://127.0.0.1/u");
    EXPECT_EQ(file("pages.dat"), CrLfLines({"http://127.0.0.1/a", "http://127.0.0.1/b", "http://127.0.0.1/c",
                                        "http://127.0.0.1/u"}));
    EXPECT_EQ(window->session().recent().list(),
              (QStringList{"A", "http://127.0.0.1/ra", "B", "http://127.0.0.1/rb"}));
    EXPECT_EQ(window->homeMenu().entryCount(), 2);
    EXPECT_EQ(window->homeMenu().readHomePages(), (QStringList{"http://127.0.0.1/h1", "http://127.0.0.1/h2"}));
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

// ---------------------------------------------------------------------------------------------
// Many saved pages and long addresses

TEST_F(SessionFileForms, ThousandsOfSavedPagesAreKeptThoughABoundedNumberOpens)
{
    writeSettingsFile(QByteArray(kHead) + "ProperlyClosed=yes\r\n\r\n");
    const QStringList all = numbered(1, 10001);
    putFile("pages.dat", CrLfLines(all));
    start();

    // The first lines open, the first one in front; the user is told once about the rest.
    const int bound = SessionLimits::kMaxPagesOpenedAtOnce;
    ASSERT_EQ(pm().pageCount(), bound);
    EXPECT_EQ(pm().activePage()->address(), all.first());
    QStringList expectedOpened = all.mid(0, bound);
    std::reverse(expectedOpened.begin(), expectedOpened.end());
    EXPECT_EQ(opened, expectedOpened);
    ASSERT_EQ(prompts.notices.size(), 1);
    EXPECT_TRUE(prompts.notices.first().contains(QString::number(10000 - bound))) << prompts.notices.first().toStdString();
    EXPECT_TRUE(prompts.questions.isEmpty());
    // The list written after the restore holds every page: the open ones, then the others.
    EXPECT_EQ(file("pages.dat"), CrLfLines(all));
    EXPECT_FALSE(QFile::exists(window->session().restoreFile()));

    // Closing the page in front keeps the others (in their z-order), the pages not opened still
    // last; so does a saved exit.
    const auto savedList = [this] { return QString::fromUtf8(file("pages.dat")).split("\r\n", Qt::SkipEmptyParts); };
    const auto sorted = [](QStringList list) {
        std::sort(list.begin(), list.end());
        return list;
    };
    closePage(pm().activePage());
    QStringList saved = savedList();
    ASSERT_EQ(saved.size(), 9999);
    EXPECT_EQ(sorted(saved.mid(0, bound - 1)), sorted(all.mid(1, bound - 1)));
    EXPECT_EQ(saved.mid(bound - 1), all.mid(bound));
    run("actExit");
    ASSERT_TRUE(window->shuttingDown());
    saved = savedList();
    ASSERT_EQ(saved.size(), 9999);
    EXPECT_EQ(sorted(saved.mid(0, bound - 1)), sorted(all.mid(1, bound - 1)));
    EXPECT_EQ(saved.mid(bound - 1), all.mid(bound));

    // The next start opens the first pages of the list, one that was not open before among them,
    // and still keeps all of them.
    restart();
    ASSERT_EQ(pm().pageCount(), bound);
    EXPECT_EQ(pm().activePage()->address(), saved.first());
    EXPECT_EQ(opened.first(), all.at(bound));
    EXPECT_EQ(file("pages.dat"), CrLfLines(saved));

    // Dropping the list at exit is the user's choice: then it is empty.
    WriteSetting("ActionWhenExit", "2");
    run("actExit");
    ASSERT_TRUE(window->shuttingDown());
    EXPECT_EQ(file("pages.dat"), QByteArray());
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

TEST_F(SessionFileForms, ALongAddressSurvivesARestoreAndASave)
{
    writeSettingsFile(QByteArray(kHead) + "ProperlyClosed=yes\r\n\r\n");
    const QString address = "http://127.0.0.1/long?" + QString(100 * 1024, QLatin1Char('q'));
    putFile("pages.dat", CrLfLines({address, "http://127.0.0.1/short"}));
    start();
    ASSERT_EQ(pm().pageCount(), 2);
    TfrmPage* page = pm().activePage();
    EXPECT_EQ(engineOf(page)->lastNavigated, address);
    EXPECT_EQ(file("pages.dat"), CrLfLines({address, "http://127.0.0.1/short"}));

    engineOf(page)->simulateLoad(address, "Long");
    EXPECT_EQ(file("pages.dat"), CrLfLines({address, "http://127.0.0.1/short"}));
    run("actExit");
    ASSERT_TRUE(window->shuttingDown());

    restart();
    ASSERT_EQ(pm().pageCount(), 2);
    EXPECT_EQ(engineOf(pm().activePage())->lastNavigated, address);
    EXPECT_EQ(file("pages.dat"), CrLfLines({address, "http://127.0.0.1/short"}));
    // The page closed at the last exit is a recent page with its whole address.
    EXPECT_TRUE(window->session().recent().list().contains(address));
}

TEST_F(SessionFileForms, DamagedLinesAreSkippedToldAndKeptAside)
{
    writeSettingsFile(QByteArray(kHead) + "ProperlyClosed=yes\r\n\r\n");
    const QByteArray damaged = QByteArray("http://127.0.0.1/a\r\n") + QByteArray("x\0y", 3) + "\r\nhttp://127.0.0.1/b\r\n";
    putFile("pages.dat", damaged);
    start();
    EXPECT_EQ(opened, (QStringList{"http://127.0.0.1/b", "http://127.0.0.1/a"}));
    EXPECT_EQ(file("pages.dat"), CrLfLines({"http://127.0.0.1/a", "http://127.0.0.1/b"}));
    EXPECT_EQ(file("pages.dat.damaged"), damaged);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().contains("1 damaged lines")) << reports.first().toStdString();
}
