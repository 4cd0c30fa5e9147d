// Downloads with the real engine from local servers: the save question, progress, the downloads
// window and what it offers, and files that exist already.
#include "pages/TfrmDownloads.h"
#include "pages/TfrmPage.h"
#include "support/EngineFixture.h"
#include "support/HttpFixture.h"
#include "support/RealEngineWindowFixture.h"
#include "support/ScopedEnv.h"
#include "support/SlowServer.h"

#include "platform/SafeFile.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <sys/stat.h>

namespace {

QByteArray patterned(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 4093) & 0xff);
    return bytes;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}


} // namespace

class EngineDownloadsTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        downloadsWindow = std::make_unique<TfrmDownloads>(downloads());
    }
    void TearDown() override
    {
        downloadsWindow.reset();
        EngineFixture::TearDown();
    }
    EngineDownloads& downloads() { return engineProfile->downloads(); }
    // The download that starts next, once the engine has it.
    EngineDownload* awaitDownload(int index = 0)
    {
        if (!QTest::qWaitFor([&] { return downloads().downloads().size() > index; }, kEngineWait))
            return nullptr;
        return downloads().downloads().at(index);
    }
    static bool waitForState(EngineDownload* download, EngineDownload::State state)
    {
        return QTest::qWaitFor([&] { return download->state() == state; }, kEngineWait);
    }
    // One more request from the page, refused at its save question: that question comes only
    // after the engine and the program are done with the requests before it.
    bool refuseOneMore(WebEngineView& view, const SlowServer& server)
    {
        const qsizetype asked = prompts.saveQuestions.size();
        prompts.acceptSuggestion = false;
        view.navigate(server.url("/one-more").toString());
        return QTest::qWaitFor([&] { return prompts.saveQuestions.size() > asked; }, kEngineWait);
    }

    std::unique_ptr<TfrmDownloads> downloadsWindow;
};

TEST_F(EngineDownloadsTest, TenMegabytesArriveWholeWithTheirProgressShown)
{
    const QByteArray body = patterned(10 * 1024 * 1024);
    // About three seconds, so that the engine reports the download on its way.
    SlowServer server(body, "big.bin", 128 * 1024, 40);
    ASSERT_TRUE(server.isListening());
    HttpFixture http;
    http.page("/start.html", "<html><head><title>Start</title></head><body>start</body></html>");
    prompts.acceptSuggestion = true;

    WebEngineView& view = make();
    ASSERT_TRUE(load(view, http.url("/start.html")));
    view.navigate(server.url().toString());
    EngineDownload* download = awaitDownload();
    ASSERT_NE(download, nullptr);

    // Asked where to save, starting at the name in the download folder.
    EXPECT_EQ(prompts.saveQuestions, QStringList{QDir(downloadFolder()).filePath("big.bin")});
    TfrmDownloads* window = downloadsWindow.get();
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(window->rows().size(), 1);
    DownloadRow* row = window->rows()[0];
    EXPECT_EQ(row->lblName->text(), "big.bin");

    // On its way: part of it, the total, a speed and the time left, and only Cancel offered.
    QStringList seen;
    QObject::connect(download, &EngineDownload::changed, download, [&] {
        if (download->state() == EngineDownload::State::Running && download->receivedBytes() > 0
            && download->receivedBytes() < body.size() && download->bytesPerSecond() > 0)
            seen << row->lblStatus->text() + QStringLiteral(" [%1%]").arg(row->pbProgress->value());
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, kEngineWait));
    EXPECT_TRUE(seen[0].contains(" of 10.0 MB, ")) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains("/s, ")) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(" left")) << seen[0].toStdString();
    EXPECT_TRUE(row->btnCancel->isVisible());
    EXPECT_FALSE(row->btnOpen->isVisible());
    EXPECT_EQ(downloads().runningCount(), 1);

    ASSERT_TRUE(waitForState(download, EngineDownload::State::Done)) << download->statusText().toStdString();
    EXPECT_GE(download->progressReports(), 2);
    EXPECT_EQ(download->receivedBytes(), body.size());
    const QString saved = QDir(downloadFolder()).filePath("big.bin");
    EXPECT_EQ(download->path(), saved);
    EXPECT_TRUE(readFile(saved) == body) << "the file on disk differs from what the server sent";
    EXPECT_EQ(row->lblStatus->text(), "Done, 10.0 MB");
    EXPECT_EQ(row->pbProgress->value(), 100);
    EXPECT_EQ(downloads().runningCount(), 0);

    // Done: opened and shown in its folder by the desktop.
    EXPECT_FALSE(row->btnCancel->isVisible());
    ASSERT_TRUE(row->btnOpen->isVisible());
    row->btnOpen->click();
    row->btnShowInFolder->click();
    EXPECT_EQ(shell.opened, (QList<QUrl>{QUrl::fromLocalFile(saved), QUrl::fromLocalFile(downloadFolder())}));
    // The page stayed where it was.
    EXPECT_EQ(view.locationUrl(), http.url("/start.html").toString());
}

struct TakenNameCase {
    const char* name;
    bool pickExisting;         // the user chooses the existing file rather than the suggestion
    std::deque<bool> replace;  // answers to the replace question
    int replaceQuestions;
    bool replaced;             // the existing file holds the download afterwards
    bool savedBeside;          // the download went to "report (1).txt"
    friend void PrintTo(const TakenNameCase& c, std::ostream* out) { *out << c.name; }
};

class EngineTakenName : public EngineDownloadsTest, public ::testing::WithParamInterface<TakenNameCase> {};

TEST_P(EngineTakenName, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    const TakenNameCase& c = GetParam();
    const QByteArray body = patterned(64 * 1024);
    SlowServer server(body, "report.txt", 64 * 1024, 20);
    const QString existing = QDir(downloadFolder()).filePath("report.txt");
    const QString beside = QDir(downloadFolder()).filePath("report (1).txt");
    writeFile(existing, "keep me");
    if (c.pickExisting)
        prompts.savePaths = {existing};
    else
        prompts.acceptSuggestion = true;
    prompts.replaceAnswers = c.replace;

    WebEngineView& view = make();
    view.navigate(server.url().toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.saveQuestions.isEmpty(); }, kEngineWait));
    EXPECT_EQ(prompts.saveQuestions, QStringList{beside});

    if (c.replaced || c.savedBeside) {
        EngineDownload* download = awaitDownload();
        ASSERT_NE(download, nullptr);
        ASSERT_TRUE(waitForState(download, EngineDownload::State::Done));
    } else {
        // Refused: nothing is fetched into any file.
        ASSERT_TRUE(refuseOneMore(view, server));
        EXPECT_TRUE(downloads().downloads().isEmpty());
    }
    EXPECT_EQ(prompts.replaceQuestions.size(), c.replaceQuestions);
    EXPECT_EQ(readFile(existing), c.replaced ? body : QByteArray("keep me"));
    EXPECT_EQ(QFile::exists(beside), c.savedBeside);
    if (c.savedBeside)
        EXPECT_TRUE(readFile(beside) == body);
}

INSTANTIATE_TEST_SUITE_P(Choices, EngineTakenName,
                         ::testing::Values(TakenNameCase{"SuggestionIsAFreeName", false, {}, 0, false, true},
                                           TakenNameCase{"ExistingKeptOnNo", true, {false}, 1, false, false},
                                           TakenNameCase{"ExistingReplacedOnYes", true, {true}, 1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What is at the download's name before it starts, each outside the folder where it leads.
enum class Form { DanglingLink, LinkToAFile, LinkToAFolder, Folder, Fifo, LinkAtThePartialFile };
struct HostileNameCase {
    const char* name;
    Form form;
    bool pickIt;  // the user picks the name itself and answers Yes to the replace question
    friend void PrintTo(const HostileNameCase& c, std::ostream* out) { *out << c.name; }
};

class EngineHostileName : public EngineDownloadsTest, public ::testing::WithParamInterface<HostileNameCase> {
protected:
    void SetUp() override
    {
        EngineDownloadsTest::SetUp();
        ResetFileProblemReports();
        SetFileProblemHandler([this](const QString&, const QString& message) { problems << message; });
    }
    void TearDown() override
    {
        SetFileProblemHandler({});
        ResetFileProblemReports();
        EngineDownloadsTest::TearDown();
    }
    QStringList problems;
};

TEST_P(EngineHostileName, ADownloadIsNeverWrittenThroughWhatIsAtItsName)
{
    const HostileNameCase& c = GetParam();
    const QByteArray body = patterned(64 * 1024);
    SlowServer server(body, "report.txt", 64 * 1024, 20);
    const QString outside = folder.root() + "/outside/";
    QDir().mkpath(outside);
    writeFile(outside + "victim.txt", "keep me");
    const QString at = QDir(downloadFolder()).filePath("report.txt");
    const QString beside = QDir(downloadFolder()).filePath("report (1).txt");
    const QByteArray encoded = QFile::encodeName(at);
    switch (c.form) {
    case Form::DanglingLink: ASSERT_TRUE(QFile::link(outside + "created.txt", at)); break;
    case Form::LinkToAFile: ASSERT_TRUE(QFile::link(outside + "victim.txt", at)); break;
    case Form::LinkToAFolder: ASSERT_TRUE(QFile::link(outside, at)); break;
    case Form::Folder: ASSERT_TRUE(QDir().mkpath(at)); break;
    case Form::Fifo: ASSERT_EQ(::mkfifo(encoded.constData(), 0600), 0); break;
    // The engine writes "report.txt.download" first.
    case Form::LinkAtThePartialFile: ASSERT_TRUE(QFile::link(outside + "created.txt", at + ".download")); break;
    }
    if (c.pickIt) {
        prompts.savePaths = {at};
        if (c.form != Form::LinkAtThePartialFile)
            prompts.replaceAnswers = {true};
    } else {
        prompts.acceptSuggestion = true;
    }

    WebEngineView& view = make();
    view.navigate(server.url().toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.saveQuestions.isEmpty(); }, kEngineWait));
    // The name is taken whatever is there: the suggestion is the next free one.
    EXPECT_EQ(prompts.saveQuestions, QStringList{beside});

    const bool refused = c.pickIt && c.form == Form::Folder;
    if (refused) {
        ASSERT_TRUE(refuseOneMore(view, server));
        EXPECT_TRUE(downloads().downloads().isEmpty());
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems[0].contains("it is a folder")) << problems[0].toStdString();
        EXPECT_TRUE(QFileInfo(at).isDir());
    } else {
        EngineDownload* download = awaitDownload();
        ASSERT_NE(download, nullptr);
        ASSERT_TRUE(waitForState(download, EngineDownload::State::Done)) << download->statusText().toStdString();
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        EXPECT_EQ(prompts.replaceQuestions.size(), c.pickIt && c.form != Form::LinkAtThePartialFile ? 1 : 0);
        // Saved as a file of its own: where it was picked (what was there went, never what it led
        // to), or beside it (what was there is as it was).
        const QString saved = c.pickIt ? at : beside;
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(saved).constData(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_TRUE(readFile(saved) == body);
        if (!c.pickIt && c.form != Form::LinkAtThePartialFile) {
            ASSERT_EQ(::lstat(encoded.constData(), &info), 0);
            EXPECT_EQ(S_ISLNK(info.st_mode), c.form != Form::Folder && c.form != Form::Fifo);
        }
    }
    // Nothing outside the download folder was made or changed.
    EXPECT_EQ(readFile(outside + "victim.txt"), "keep me");
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"victim.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Forms, EngineHostileName,
    ::testing::Values(HostileNameCase{"DanglingLinkSuggested", Form::DanglingLink, false},
                      HostileNameCase{"DanglingLinkPicked", Form::DanglingLink, true},
                      HostileNameCase{"LinkToAFileSuggested", Form::LinkToAFile, false},
                      HostileNameCase{"LinkToAFilePicked", Form::LinkToAFile, true},
                      HostileNameCase{"LinkToAFolderSuggested", Form::LinkToAFolder, false},
                      HostileNameCase{"LinkToAFolderPicked", Form::LinkToAFolder, true},
                      HostileNameCase{"FolderSuggested", Form::Folder, false},
                      HostileNameCase{"FolderPicked", Form::Folder, true},
                      HostileNameCase{"FifoSuggested", Form::Fifo, false},
                      HostileNameCase{"FifoPicked", Form::Fifo, true},
                      HostileNameCase{"LinkAtThePartialFileSuggested", Form::LinkAtThePartialFile, false},
                      HostileNameCase{"LinkAtThePartialFilePicked", Form::LinkAtThePartialFile, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineDownloadsTest, ARunningDownloadCanBeCancelledAndACancelledQuestionFetchesNothing)
{
    const QByteArray body = patterned(4 * 1024 * 1024);
    SlowServer server(body, "slow.bin", 64 * 1024, 20);
    WebEngineView& view = make();

    // The save question cancelled: no download at all.
    view.navigate(server.url("/first").toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.saveQuestions.size() == 1; }, kEngineWait));
    ASSERT_TRUE(refuseOneMore(view, server));
    EXPECT_TRUE(downloads().downloads().isEmpty());

    // Saved, then cancelled from the window while it runs.
    prompts.acceptSuggestion = true;
    view.navigate(server.url("/second").toString());
    EngineDownload* download = awaitDownload();
    ASSERT_NE(download, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return download->receivedBytes() > 0; }, kEngineWait));
    server.hold();
    DownloadRow* row = downloadsWindow->rows().value(0);
    ASSERT_NE(row, nullptr);
    row->btnCancel->click();
    ASSERT_TRUE(waitForState(download, EngineDownload::State::Cancelled));
    EXPECT_EQ(row->lblStatus->text(), "Cancelled");
    // No half file is left under the name.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(download->path()); }, kEngineWait))
        << QDir(downloadFolder()).entryList(QDir::Files).join(", ").toStdString();
    EXPECT_FALSE(row->btnOpen->isVisible());
    EXPECT_EQ(downloads().runningCount(), 0);
    EXPECT_FALSE(download->open());
    EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(EngineDownloadsTest, ALocalFileTheEngineDoesNotShowIsOpenedByTheSystemAfterAsking)
{
    const QString file = folder.root() + "/notes.orvexdata";
    writeFile(file, QByteArray(2048, '\x01'));
    WebEngineView& view = make();

    const EnginePrompts::SchemeAnswer answers[] = {EnginePrompts::SchemeAnswer::Refuse, EnginePrompts::SchemeAnswer::Open};
    for (int i = 0; i < 2; ++i) {
        prompts.schemeAnswers = {answers[i]};
        view.navigate(file);
        ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.schemeQuestions.size() == i + 1; }, kEngineWait));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.opened.size() == 1; }, kEngineWait));
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(file));
    // Never offered for always: a local file is asked about each time; and it is not copied.
    EXPECT_EQ(prompts.schemeQuestions[0], QUrl::fromLocalFile(file).toString());
    EXPECT_TRUE(prompts.saveQuestions.isEmpty());
    EXPECT_TRUE(downloads().downloads().isEmpty());
}

// Where the save question starts when the program names no folder: the user's download folder
// (made when missing), else the home folder; never where the program was started from, and a
// name from the server never leads out of the folder.
struct FolderCase {
    const char* name;
    const char* userDirs;    // the desktop's user-dirs.dirs, or null for none
    bool downloadsIsAFile;   // the download folder's place holds a file
    const char* serverName;  // the file name the server gives
    const char* expectedFolder;  // under the home folder ("" the home folder itself)
    const char* expectedName;    // null: any name, as long as it stays in the folder
    friend void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }
};

class EngineDownloadFolder : public EngineDownloadsTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(EngineDownloadFolder, TheSaveQuestionStartsInTheUserDownloadFolder)
{
    const FolderCase& c = GetParam();
    const QString home = folder.root() + "/home";
    const QString config = folder.root() + "/config";
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_TRUE(QDir().mkpath(config));
    if (c.userDirs)
        writeFile(config + "/user-dirs.dirs", c.userDirs);
    if (c.downloadsIsAFile)
        writeFile(home + "/Downloads", "not a folder");
    const ScopedEnv homeValue("HOME", home.toLocal8Bit());
    const ScopedEnv configValue("XDG_CONFIG_HOME", config.toLocal8Bit());
    downloads().setFolder(QString());

    SlowServer server(patterned(1024), QString::fromUtf8(c.serverName), 1024, 20);
    WebEngineView& view = make();
    view.navigate(server.url().toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.saveQuestions.isEmpty(); }, kEngineWait));
    const QFileInfo suggested(prompts.saveQuestions.value(0));
    const QString expectedFolder = QDir::cleanPath(home + "/" + c.expectedFolder);
    EXPECT_EQ(suggested.absolutePath(), expectedFolder);
    EXPECT_TRUE(QFileInfo(expectedFolder).isDir());
    if (c.expectedName)
        EXPECT_EQ(suggested.fileName(), c.expectedName);
    EXPECT_FALSE(suggested.fileName().contains('/'));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, EngineDownloadFolder,
    ::testing::Values(FolderCase{"MissingDownloadsIsMade", nullptr, false, "report.pdf", "Downloads", "report.pdf"},
                      FolderCase{"TheDesktopsDownloadFolder", "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n", false,
                                 "report.pdf", "Fetched", "report.pdf"},
                      FolderCase{"HomeWhenNoFolderCanBeMade", nullptr, true, "report.pdf", "", "report.pdf"},
                      FolderCase{"ServerNameWithFolders", nullptr, false, "../../outside/evil.sh", "Downloads", nullptr},
                      FolderCase{"ServerNameWithBackslashes", nullptr, false, "..\\..\\evil.sh", "Downloads", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// In the main window: a page opened only for a download goes once the download runs; a page that
// showed something stays.
class DownloadPages : public RealEngineWindowFixture {
protected:
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
        QDir().mkpath(downloadFolder());
        engineProfile->setPrompts(&enginePrompts);
        engineProfile->downloads().setFolder(downloadFolder());
        enginePrompts.acceptSuggestion = true;
    }
    QString downloadFolder() const { return profile.root() + "/Downloads"; }
    EngineDownload* awaitDone(int index)
    {
        EngineDownloads& all = engineProfile->downloads();
        if (!spinUntil([&] { return all.downloads().size() > index; }))
            return nullptr;
        EngineDownload* download = all.downloads().at(index);
        return spinUntil([&] { return download->state() == EngineDownload::State::Done; }) ? download : nullptr;
    }

    ScriptedEnginePrompts enginePrompts;
};

TEST_F(DownloadPages, APageOpenedOnlyForADownloadLeavesNothingBehind)
{
    const QByteArray body = patterned(256 * 1024);
    SlowServer server(body, "handed.bin", 64 * 1024, 20);
    HttpFixture http;
    http.page("/start.html", "<html><head><title>Start</title></head><body>start</body></html>");
    start();

    // Handed over as a hand-over or the command line does: a new page for the text.
    window->pages().OpenText(server.url("/handed").toString());
    ASSERT_EQ(window->pages().pageCount(), 1);
    EngineDownload* download = awaitDone(0);
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(enginePrompts.saveQuestions, QStringList{QDir(downloadFolder()).filePath("handed.bin")});
    EXPECT_TRUE(spinUntil([&] { return window->pages().pageCount() == 0; }));
    EXPECT_TRUE(readFile(download->path()) == body);

    // A page that shows something keeps showing it when a download starts from it.
    window->pages().OpenText(http.url("/start.html").toString());
    TfrmPage* page = window->pages().activePage();
    ASSERT_TRUE(spinUntil([&] { return page->caption() == "Start"; }));
    page->NavigatePage(server.url("/from-page").toString());
    // A close would have been asked for as the download started, well before it is done.
    ASSERT_NE(awaitDone(1), nullptr);
    EXPECT_EQ(window->pages().pagesInTabOrder(), QList<TfrmPage*>{page});
    EXPECT_EQ(page->WB()->locationUrl(), http.url("/start.html").toString());
}

