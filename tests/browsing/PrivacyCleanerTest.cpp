// The Clear Records commands, Clear All Records and the clearing at exit through the real main
// window: each store is judged by what it holds afterwards.
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "browsing/PrivacyCleaner.h"
#include "finding/AddressBar.h"
#include "finding/TypedAddresses.h"
#include "mainwindow/MenuBar.h"
#include "pages/RecentPages.h"
#include "pages/SessionFiles.h"
#include "platform/BrowsingData.h"
#include "platform/Registry.h"

#include <QMenu>

namespace {
// The engine's stores as a log of what was cleared; a store can be made to fail.
class RecordingBrowsingData : public BrowsingData {
public:
    explicit RecordingBrowsingData(QStringList& log) : m_log(log) {}
    bool clearCookies() override { return take("cookies"); }
    bool clearCache() override { return take("cache"); }
    bool clearFormData() override { return take("forms"); }
    QStringList failing;

private:
    bool take(const char* store)
    {
        m_log << QString::fromLatin1(store);
        return !failing.contains(QString::fromLatin1(store));
    }
    QStringList& m_log;
};

constexpr const char* kHead = "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nActionWhenExit=2\r\n";
const QByteArray kRecents = CrLfLines({"Old page", "http://127.0.0.1/old"});
}  // namespace

class PrivacyCleanerTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ctx.browsingData = &data;
        for (int n : {1, 2, 26})
            registry->writeString(TypedAddresses::kKey, QStringLiteral("Url%1").arg(n), QStringLiteral("http://typed/%1").arg(n));
        registry->writeString(RegistryKey::FormPasswords, "site", "secret");
        WriteFileBytes(profile.file("recents.dat"), kRecents);
    }
    void startWith(const QByteArray& settings = QByteArray())
    {
        writeSettingsFile(QByteArray(kHead) + settings + "\r\n");
        start();
        window->commands().runUpdates();
    }
    void run(const char* name)
    {
        window->commands().runUpdates();
        ASSERT_TRUE(window->commands()[name]->isEnabled()) << name;
        window->commands()[name]->trigger();
    }
    QStringList typed() const { return registry->valueNames(TypedAddresses::kKey); }
    bool passwordsKept() const { return registry->keyExists(RegistryKey::FormPasswords); }
    QByteArray recents() const { return ReadFileBytes(profile.file("recents.dat")); }
    void closeWindow()
    {
        window->close();
        ASSERT_FALSE(window->isVisible());
        window.reset();
    }

    QStringList log;
    RecordingBrowsingData data{log};
};

TEST_F(PrivacyCleanerTest, TheMenuInItsOrderWithTheStoresThatExistEnabled)
{
    startWith();
    QMenu* menu = window->tbtMainMenu()->menu("mClearRecords");
    QStringList names;
    for (QAction* a : menu->actions())
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + (a->isEnabled() ? "" : " (off)"));
    EXPECT_EQ(names, (QStringList{"actClearTypedAddress", "actClearRecents", "actClearACPW", "actClearCookies",
                                  "actClearHistory", "actClearTemp", "actClearSearchKeywords", "-",
                                  "actClearAll"}));
    int reloads = 0;
    window->privacy().setCleaner(RecordKind::History, [this] { return log << "history", true; });
    window->privacy().setAfterCommand(RecordKind::History, [&reloads] { ++reloads; });
    window->commands().runUpdates();
    EXPECT_TRUE(window->commands()["actClearHistory"]->isEnabled());
    // The single command reloads what shows the store; Clear All Records does not.
    prompts.answers = {true, true};
    run("actClearHistory");
    EXPECT_EQ(prompts.questions.last(), MessageText("scfmClearHistory"));
    EXPECT_EQ(reloads, 1);
    run("actClearAll");
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(log.count("history"), 2);
}

struct SingleCase {
    const char* command;
    const char* question;
    const char* cleared;  // what went: "typed", "recents", "passwords+forms", or a store of the log
    const char* notice;   // the notice afterwards, or nullptr
};

class PrivacySingle : public PrivacyCleanerTest, public ::testing::WithParamInterface<SingleCase> {};

TEST_P(PrivacySingle, AsksThenClearsExactlyItsStore)
{
    const SingleCase& c = GetParam();
    startWith();
    const QString cleared = QString::fromLatin1(c.cleared);

    // No changes nothing.
    prompts.answers = {false};
    run(c.command);
    ASSERT_EQ(prompts.questions, QStringList{MessageText(c.question)});
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(typed().size(), 3);
    EXPECT_EQ(recents(), kRecents);
    EXPECT_TRUE(passwordsKept());

    prompts.answers = {true};
    run(c.command);
    EXPECT_EQ(typed(), cleared == "typed" ? QStringList{"Url26"} : (QStringList{"Url1", "Url2", "Url26"}));
    EXPECT_EQ(recents(), cleared == "recents" ? QByteArray() : kRecents);
    EXPECT_EQ(passwordsKept(), cleared != "passwords+forms");
    const QStringList engineStores = cleared == "passwords+forms" ? QStringList{"forms"}
                                     : cleared == "cookies" || cleared == "cache" ? QStringList{cleared}
                                                                                  : QStringList();
    EXPECT_EQ(log, engineStores);
    EXPECT_EQ(prompts.notices, c.notice ? QStringList{MessageText(c.notice)} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PrivacySingle,
    ::testing::Values(SingleCase{"actClearTypedAddress", "scfmClearTypeAdr", "typed", nullptr},
                      SingleCase{"actClearRecents", "scfmClearRecent", "recents", nullptr},
                      SingleCase{"actClearACPW", "scfmClearPassword", "passwords+forms", nullptr},
                      SingleCase{"actClearCookies", "scfmClearCookies", "cookies", nullptr},
                      SingleCase{"actClearTemp", "scfmClearTemp", "cache", "sTempCleared"}));

TEST_F(PrivacyCleanerTest, ClearingTypedAddressesEmptiesTheAddressBarsList)
{
    startWith();
    ASSERT_EQ(window->tbtAddressBar()->typedAddresses().size(), 2);
    prompts.answers = {true};
    run("actClearTypedAddress");
    EXPECT_TRUE(window->tbtAddressBar()->typedAddresses().isEmpty());
}

TEST_F(PrivacyCleanerTest, ClearingRecentPagesEmptiesTheFileAndTheMenuEvenWhileTheyAreOff)
{
    for (const char* enabled : {"yes", "no"}) {
        SCOPED_TRACE(enabled);
        WriteFileBytes(profile.file("recents.dat"), kRecents);
        startWith(QByteArray("EnableRecentPages=") + enabled + "\r\n");
        prompts.answers = {true};
        run("actClearRecents");
        EXPECT_EQ(recents(), QByteArray());
        EXPECT_TRUE(window->session().recent().list().isEmpty());
        if (QByteArray(enabled) == "yes") {
            const QList<QAction*> items = window->session().recent().mRecents()->actions();
            ASSERT_EQ(items.size(), 1);
            EXPECT_FALSE(items[0]->isEnabled());
        }
        window.reset();
        CloseSettings();
    }
}

TEST_F(PrivacyCleanerTest, AStoreThatCouldNotBeClearedIsSaidSoNeverReportedCleared)
{
    data.failing = {"cookies", "cache"};
    startWith();
    prompts.answers = {true};
    run("actClearTemp");
    EXPECT_EQ(prompts.notices, QStringList{MessageText("sRecordsNotCleared").arg("temporary internet files")});

    // A recent-pages file that cannot be replaced (a folder in its place) fails as well.
    QFile::remove(profile.file("recents.dat"));
    QDir().mkpath(profile.file("recents.dat"));
    prompts.notices.clear();
    prompts.answers = {true};
    run("actClearAll");
    ASSERT_EQ(prompts.notices.size(), 1);
    EXPECT_EQ(prompts.notices[0],
              MessageText("sRecordsNotCleared").arg("recent pages, cookies, temporary internet files"));
    // The others were cleared all the same.
    EXPECT_EQ(typed(), QStringList{"Url26"});
    EXPECT_FALSE(passwordsKept());
}

TEST_F(PrivacyCleanerTest, ClearAllAsksOnceAndClearsEveryStoreInOrder)
{
    startWith();
    PrivacyCleaner& privacy = window->privacy();
    // The stores given later take their places in the order.
    privacy.setCleaner(RecordKind::History, [this] { return log << "history", true; });
    privacy.setCleaner(RecordKind::SearchKeywords, [this] { return log << "keywords", true; });
    privacy.setCleaner(RecordKind::TypedAddresses, [this] { return log << "typed", true; });

    prompts.answers = {false};
    run("actClearAll");
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(recents(), kRecents);

    prompts.answers = {true};
    run("actClearAll");
    EXPECT_EQ(prompts.questions, (QStringList{MessageText("scfmClearAll"), MessageText("scfmClearAll")}));
    EXPECT_EQ(log, (QStringList{"typed", "forms", "cookies", "history", "cache", "keywords"}));
    EXPECT_EQ(recents(), QByteArray());
    EXPECT_FALSE(passwordsKept());
    EXPECT_EQ(prompts.notices, QStringList{MessageText("sAllCleared")});
}

struct ExitCase {
    const char* settings;
    QStringList engineStores;  // what the engine's stores saw cleared
    bool typedCleared;
    bool recentsCleared;
};

class PrivacyAtExit : public PrivacyCleanerTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(PrivacyAtExit, TheChosenStoresGoWhenTheProgramEnds)
{
    const ExitCase& c = GetParam();
    startWith(c.settings);
    window->session().recent().AddRecentPage("Closed", "http://127.0.0.1/closed", true);
    ASSERT_TRUE(log.isEmpty());
    closeWindow();
    EXPECT_EQ(log, c.engineStores);
    EXPECT_EQ(typed().size(), c.typedCleared ? 1 : 3);
    if (c.recentsCleared)
        EXPECT_EQ(recents(), QByteArray());
    else
        EXPECT_TRUE(recents().startsWith(kRecents));
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_TRUE(prompts.notices.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PrivacyAtExit,
    ::testing::Values(
        // Only cookies and temporary files: nothing else goes.
        ExitCase{"AlwaysClearWhenExit=yes\r\nClearCoockies=yes\r\nClearTemp=yes\r\n", {"cookies", "cache"}, false, false},
        // Without the master switch nothing is cleared.
        ExitCase{"AlwaysClearWhenExit=no\r\nClearAddress=yes\r\nClearRecent=yes\r\nClearCoockies=yes\r\n", {}, false, false},
        // The recent pages recorded by the close itself go too.
        ExitCase{"AlwaysClearWhenExit=yes\r\nClearAddress=yes\r\nClearRecent=yes\r\nClearPasswords=yes\r\n", {"forms"}, true, true}));

TEST_F(PrivacyCleanerTest, AStoreFailingAtExitLeavesTheLaterOnesCleared)
{
    data.failing = {"forms"};
    startWith("AlwaysClearWhenExit=yes\r\nClearPasswords=yes\r\nClearCoockies=yes\r\nClearTemp=yes\r\n");
    closeWindow();
    EXPECT_EQ(log, (QStringList{"forms", "cookies", "cache"}));
}

TEST_F(PrivacyCleanerTest, AWindowGoneWithoutAnAgreedCloseClearsNothing)
{
    startWith("AlwaysClearWhenExit=yes\r\nClearRecent=yes\r\nClearCoockies=yes\r\n");
    window.reset();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(recents(), kRecents);
}
