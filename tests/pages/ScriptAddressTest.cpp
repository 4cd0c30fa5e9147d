// Script addresses ("javascript:...") from outside the user's own actions open nothing, and page
// titles cannot turn the writing direction of what is shown around them, through the real main
// window with scripted engines.
#include "support/MainWindowFixture.h"

#include "app/CommandTable.h"
#include "app/TextHelpers.h"
#include "finding/AddressBar.h"
#include "mainwindow/StatusBar.h"
#include "pages/RecentPages.h"
#include "pages/SessionFiles.h"
#include "pages/TabButton.h"
#include "pages/TfrmPage.h"
#include "pages/PageManager.h"

#include <QComboBox>
#include <QDir>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {
// Whether the engine runs the text it is sent as a script: trimmed as it trims, read as typed
// input, as the page's engine reads it.
bool EngineLoadsScript(const QString& sent)
{
    return QUrl::fromUserInput(sent.trimmed(), QDir::currentPath()).scheme() == QLatin1String("javascript");
}

constexpr const char* kHead = "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nProperlyClosed=yes\r\n\r\n";

enum class Source { CommandLine, HandOver, HandOverDuringStart, Restore, Typed, MenuItem };

struct ScriptCase {
    const char* name;
    Source source;
    const char* text;           // a text; "@url:" + address is an Internet shortcut holding the address
    const char* navigated;      // what a page's engine was sent, or nullptr when nothing opened
    const char* notice;         // part of the status text of a refusal
    friend void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }
};

class ScriptAddresses : public MainWindowFixture, public ::testing::WithParamInterface<ScriptCase> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeSettingsFile(kHead);
    }
    QString textOf(const ScriptCase& c)
    {
        QString text = QString::fromUtf8(c.text);
        if (!text.startsWith("@url:"))
            return text;
        QFile shortcut(profile.file("shortcut.url"));
        EXPECT_TRUE(shortcut.open(QIODevice::WriteOnly));
        shortcut.write("[InternetShortcut]\r\nURL=" + text.mid(5).toUtf8() + "\r\n");
        return profile.file("shortcut.url");
    }
    QString pagesFile() const
    {
        QFile f(profile.file("pages.dat"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QStringList navigations() const
    {
        QStringList out;
        for (const auto& engine : engines.engines)
            if (engine)
                out << engine->calls("navigate:");
        return out;
    }
};

TEST_P(ScriptAddresses, OpenOnlyWhenTheUserAsks)
{
    const ScriptCase& c = GetParam();
    const QString text = textOf(c);
    // One ordinary page beside the one in question shows that the path itself still works.
    const QString other = "http://127.0.0.1/other";
    switch (c.source) {
    case Source::CommandLine:
        ctx.commandLine.parameters = {text};
        start();
        break;
    case Source::HandOver:
        start();
        window->WMCopyData(text);
        break;
    case Source::HandOverDuringStart:
        create();
        window->WMCopyData(text);
        window->WMCopyData(other);
        ASSERT_TRUE(QTest::qWaitFor([this] { return window->startupComplete(); }, 10000));
        break;
    case Source::Restore: {
        QFile list(profile.file("pages.dat"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(text.toUtf8() + "\r\n" + other.toUtf8() + "\r\n");
        list.close();
        start();
        break;
    }
    case Source::Typed:
        // Typed, then Go: the address as the user wrote it.
        start();
        window->tbtAddressBar()->cbAddress->setEditText(text);
        window->commands().runUpdates();
        window->commands()["actGO"]->trigger();
        break;
    case Source::MenuItem:
        start();
        window->pages().OpenMenuItemURL(text);
        break;
    }
    // The refusal's notice comes back from the event loop after the pages made with it.
    ASSERT_TRUE(waitForPostedWork());

    // Judged by what the engine makes of what it was sent.
    QStringList scripts;
    for (const QString& navigated : navigations())
        if (EngineLoadsScript(navigated.mid(9)))
            scripts << navigated.mid(9);
    if (c.navigated) {
        EXPECT_EQ(scripts, QStringList{QString::fromUtf8(c.navigated)}) << navigations().join(", ").toStdString();
    } else {
        EXPECT_TRUE(scripts.isEmpty()) << scripts.join(", ").toStdString();
        EXPECT_TRUE(window->tbtStatus()->fpStatusText->text().contains(QString::fromUtf8(c.notice)))
            << window->tbtStatus()->fpStatusText->text().toStdString();
        // Nothing was opened for it: only the ordinary page of the same path, where there is one.
        for (TfrmPage* page : window->pages().pagesInZOrder())
            EXPECT_EQ(page->address(), other);
    }
    if (c.source == Source::Restore || c.source == Source::HandOverDuringStart)
        EXPECT_TRUE(navigations().contains("navigate:" + other)) << navigations().join(", ").toStdString();
    // Never saved for the next start, whoever opened it.
    EXPECT_FALSE(IsScriptAddress(pagesFile())) << pagesFile().toStdString();
    EXPECT_FALSE(pagesFile().contains("javascript", Qt::CaseInsensitive)) << pagesFile().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ScriptAddresses,
    ::testing::Values(
        ScriptCase{"CommandLine", Source::CommandLine, "javascript:alert(1)", nullptr, "command line"},
        ScriptCase{"CommandLineQuotedMixedCase", Source::CommandLine, "  \"JavaScript:alert(1)\"", nullptr,
                   "command line"},
        ScriptCase{"CommandLineWithTabInTheScheme", Source::CommandLine, "java\tscript:alert(1)", nullptr,
                   "command line"},
        ScriptCase{"CommandLineShortcut", Source::CommandLine, "@url:javascript:alert(1)", nullptr, "command line"},
        ScriptCase{"HandOver", Source::HandOver, "javascript:alert(1)", nullptr, "another start"},
        ScriptCase{"HandOverDuringStart", Source::HandOverDuringStart, "javascript:alert(1)", nullptr,
                   "another start"},
        ScriptCase{"Restore", Source::Restore, "javascript:alert(1)", nullptr, "saved pages"},
        // Spaces that the engine's trim drops, though they are no ASCII spaces.
        ScriptCase{"CommandLineNoBreakSpace", Source::CommandLine, "\u00A0javascript:alert(1)", nullptr, "command line"},
        ScriptCase{"CommandLineIdeographicSpace", Source::CommandLine, "\u3000javascript:alert(1)", nullptr,
                   "command line"},
        ScriptCase{"CommandLineLineSeparator", Source::CommandLine, "\u2028javascript:alert(1)", nullptr, "command line"},
        ScriptCase{"CommandLineNextLine", Source::CommandLine, "\u0085javascript:alert(1)", nullptr, "command line"},
        ScriptCase{"CommandLineEnSpace", Source::CommandLine, "\u2002javascript:alert(1)", nullptr, "command line"},
        ScriptCase{"CommandLineSpacesAndQuotes", Source::CommandLine, " \u00A0 \"\u3000JavaScript:alert(1)\"", nullptr,
                   "command line"},
        ScriptCase{"HandOverNoBreakSpace", Source::HandOver, "\u00A0javascript:alert(1)", nullptr, "another start"},
        ScriptCase{"HandOverIdeographicSpace", Source::HandOver, "\u3000javascript:alert(1)", nullptr, "another start"},
        ScriptCase{"HandOverLineSeparator", Source::HandOver, "\u2028javascript:alert(1)", nullptr, "another start"},
        ScriptCase{"HandOverNextLine", Source::HandOver, "\u0085javascript:alert(1)", nullptr, "another start"},
        ScriptCase{"HandOverEnSpace", Source::HandOver, "\u2002javascript:alert(1)", nullptr, "another start"},
        ScriptCase{"HandOverQuotedAfterSpaces", Source::HandOver, "  \"\u2002\u00A0javascript:alert(1)\"", nullptr,
                   "another start"},
        ScriptCase{"HandOverDuringStartNoBreakSpace", Source::HandOverDuringStart, "\u00A0javascript:alert(1)", nullptr,
                   "another start"},
        ScriptCase{"RestoreIdeographicSpace", Source::Restore, "\u3000javascript:alert(1)", nullptr, "saved pages"},
        ScriptCase{"CommandLineShortcutEnSpace", Source::CommandLine, "@url:\u2002javascript:alert(1)", nullptr,
                   "command line"},
        ScriptCase{"Typed", Source::Typed, "javascript:alert(2)", "javascript:alert(2)", nullptr},
        ScriptCase{"MenuItem", Source::MenuItem, "javascript:alert(3)", "javascript:alert(3)", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptAddressText, ScriptAddressesAreKnownHoweverWritten)
{
    for (const char* text : {"javascript:x", "JAVASCRIPT:x", " \t\"javascript:x\"", "\x01javascript:x", "java\nscript:x",
                             "'javascript:x'", "\u00A0javascript:x", "\u3000javascript:x", "\u2028javascript:x",
                             "\u2029javascript:x", "\u0085javascript:x", "\u2002javascript:x", "\u205Fjavascript:x",
                             "\u1680javascript:x", " \"\u00A0\"javascript:x\"\"", "\u00A0 \u3000\tjavascript:x\u00A0"}) {
        const QString address = QString::fromUtf8(text);
        EXPECT_TRUE(IsScriptAddress(address)) << text;
        // Nothing is opened ahead of the window for it either.
        EXPECT_FALSE(PageManager::AddressOpenedAtOnce(address, PageManager::TextSource::CommandLine).has_value()) << text;
    }
    for (const char* text : {"", "javascript", "http://127.0.0.1/javascript:x", "vbscript:x", "about:blank",
                             "C:\\javascript:x", "\u00A0http://127.0.0.1/", "java\u00A0script:x"})
        EXPECT_FALSE(IsScriptAddress(QString::fromUtf8(text))) << text;
}

// Titles --------------------------------------------------------------------------------------

class DirectionControls : public MainWindowFixture {};

TEST_F(DirectionControls, TitlesAreShownWithoutThem)
{
    writeSettingsFile(kHead);
    start();
    // Every character that overrides, embeds or isolates the direction, in one title.
    const QString title = QString::fromUtf16(u"Invoice \u202Efdp.exe\u202C \u202A\u202B\u202D\u2066\u2067\u2068x\u2069 done");
    const QString clean = QStringLiteral("Invoice fdp.exe x done");
    window->pages().OpenText("http://127.0.0.1/a");
    TfrmPage* page = window->pages().activePage();
    auto* engine = static_cast<ScriptedEngine*>(page->WB());
    engine->simulateLoad("http://127.0.0.1/a", title);

    EXPECT_EQ(window->windowTitle(), clean + " - Orvex Browser");
    EXPECT_EQ(page->tab()->text(), clean);
    EXPECT_EQ(page->tab()->toolTip(), clean);
    EXPECT_EQ(page->windowTitle(), clean);

    // The back list, as its menu shows it.
    engine->back = {title};
    engine->emitCommandState(2, true);
    QStringList back;
    for (QAction* item : window->pages().mBack()->actions())
        back << item->text();
    EXPECT_EQ(back, QStringList{clean});

    // The recent pages.
    window->pages().postClose(page);
    letPendingWorkRun();
    QStringList recent;
    for (QAction* item : window->session().recent().mRecents()->actions())
        recent << item->text();
    EXPECT_TRUE(recent.contains(clean)) << recent.join(" | ").toStdString();
    for (const QString& text : recent)
        EXPECT_EQ(text, WithoutDirectionControls(text));
}

TEST(DirectionControlText, OnlyTheDirectionControlsGo)
{
    EXPECT_EQ(WithoutDirectionControls(QString::fromUtf16(u"\u202Aa\u202Bb\u202Cc\u202Dd\u202Ee\u2066f\u2067g\u2068h\u2069")),
              "abcdefgh");
    // Marks and the characters next to the range stay: they do not override anything.
    const QString kept = QString::fromUtf16(u"\u200E\u200F\u2029\u2065\u206A\u05D0\u0627");
    EXPECT_EQ(WithoutDirectionControls(kept), kept);
}

}  // namespace
