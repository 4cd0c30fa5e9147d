// The proxy list of the options dialog, opened from "Customize..." in the Proxy menu: adding,
// importing, deleting, the one checked row, and what the dialog's OK makes of the choice.
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "app/SettingsStore.h"
#include "browsing/ProxyMenu.h"
#include "browsing/ProxyServersPage.h"
#include "options/TfrmOptions.h"
#include "platform/ProxyRouting.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {
class RecordingRouting : public ProxyRouting {
public:
    void route(const ProxyRoute& route) override { routes.append(route); }
    QList<ProxyRoute> routes;
};
}  // namespace

class ProxyServersPageTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ctx.proxy = &routing;
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    }
    ProxyServersPage& open()
    {
        start();
        window->commands().runUpdates();
        window->commands()["actCustomizeProxy"]->trigger();
        TfrmOptions* dialog = window->optionsDialog();
        EXPECT_TRUE(dialog);
        EXPECT_EQ(dialog->currentCategory(), TfrmOptions::ProxyServer);
        ProxyServersPage* page = dialog->findChild<ProxyServersPage*>();
        EXPECT_TRUE(page);
        return *page;
    }
    void type(QLineEdit* edit, const QString& text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void add(ProxyServersPage& page, const QString& host, const QString& port)
    {
        type(page.edtPServer, host);
        type(page.edtPPort, port);
        ASSERT_TRUE(page.btnPAdd->isEnabled()) << host.toStdString() << ":" << port.toStdString();
        page.btnPAdd->click();
    }
    static QStringList rows(const ProxyServersPage& page)
    {
        QStringList out;
        for (int i = 0; i < page.lvProxy->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = page.lvProxy->topLevelItem(i);
            out << (item->checkState(0) == Qt::Checked ? "*" : "") + item->text(0) + "|" + item->text(1);
        }
        return out;
    }
    QByteArray file() const { return ReadFileBytes(profile.file("proxies.dat")); }
    QStringList menuItems() const
    {
        QStringList out;
        for (QAction* a : window->proxyMenu().proxyItems())
            out << (a->isChecked() ? "*" : "") + a->text();
        return out;
    }
    void ok()
    {
        window->optionsDialog()->findChild<QPushButton*>("btnOK")->click();
    }

    RecordingRouting routing;
};

TEST_F(ProxyServersPageTest, RowsAddedAtTheBottomComeFirstInTheFileAndTheMenu)
{
    ProxyServersPage& page = open();
    EXPECT_FALSE(page.btnPAdd->isEnabled());
    EXPECT_FALSE(page.btnPDeleteAll->isEnabled());
    add(page, "a.example", "1");
    add(page, "b.example", "2");
    EXPECT_EQ(rows(page), (QStringList{"a.example|1", "b.example|2"}));
    // Saved at once, before any OK.
    EXPECT_EQ(file(), CrLfLines({"b.example:2", "a.example:1"}));
    EXPECT_TRUE(page.btnPDeleteAll->isEnabled());

    page.lvProxy->topLevelItem(0)->setCheckState(0, Qt::Checked);
    page.lvProxy->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // One checked row at most.
    EXPECT_EQ(rows(page), (QStringList{"a.example|1", "*b.example|2"}));
    ok();
    EXPECT_EQ(menuItems(), (QStringList{"*b.example:2", "a.example:1"}));
    EXPECT_EQ(ReadSetting("Proxy"), "b.example:2");
    ASSERT_EQ(routing.routes.size(), 1);
    EXPECT_EQ(routing.routes[0], (ProxyRoute{ProxyRoute::Kind::Server, "b.example", 2}));
}

TEST_F(ProxyServersPageTest, AddIsOfferedForDigitsOnlyAndRefusesWhatNamesNoProxy)
{
    ProxyServersPage& page = open();
    struct Case {
        const char* host;
        const char* port;
        bool offered;
    };
    for (const Case& c : {Case{"", "80", false}, Case{"host", "", false}, Case{"host", "80a", false},
                          Case{"host", "-1", false}, Case{"host", "8080", true}}) {
        type(page.edtPServer, c.host);
        type(page.edtPPort, c.port);
        EXPECT_EQ(page.btnPAdd->isEnabled(), c.offered) << c.host << ":" << c.port;
    }
    for (const char* host : {"pro xy", "http://p"}) {
        type(page.edtPServer, host);
        type(page.edtPPort, "80");
        page.btnPAdd->click();
    }
    type(page.edtPServer, "host");
    type(page.edtPPort, "99999");
    page.btnPAdd->click();
    EXPECT_TRUE(rows(page).isEmpty());
    ASSERT_EQ(prompts.notices.size(), 3);
    EXPECT_TRUE(prompts.notices[2].startsWith("\"host:99999\" is not added")) << prompts.notices[2].toStdString();
    EXPECT_FALSE(QFile::exists(profile.file("proxies.dat")));
}

TEST_F(ProxyServersPageTest, ImportAddsTheLinesThatGiveAPortAndSaysWhichWereNot)
{
    // Kept in a dot folder, where the dialog must look too.
    const QString list = profile.root() + "/.proxies/import.txt";
    QDir().mkpath(QFileInfo(list).path());
    const struct {
        const char* line;
        const char* row;  // empty: not imported
    } lines[] = {
        {"a:1", "a|1"},
        {"junk", ""},
        {"  c.example:3128  ", "c.example|3128"},
        {"[::1]:8080", "[::1]|8080"},
        {"[::1]", ""},
        {"host:", ""},
        {"b:2", "b|2"},
    };
    QByteArray bytes;
    QStringList expected;  // the rows: the file from its last line to its first
    QStringList skipped;
    for (const auto& l : lines) {
        bytes += QByteArray(l.line) + "\r\n";
        if (*l.row)
            expected.prepend(l.row);
        else
            skipped << l.line;
    }
    WriteFileBytes(list, bytes);
    ProxyServersPage& page = open();
    dialogs.openAnswers.push_back({list});
    page.btnPImport->click();
    EXPECT_EQ(dialogs.hiddenListed, QStringList{"Import Proxies"});
    EXPECT_EQ(rows(page), expected);
    EXPECT_EQ(file(), CrLfLines({"a:1", "c.example:3128", "[::1]:8080", "b:2"}));
    ASSERT_EQ(prompts.notices.size(), 1);
    const QString notice = prompts.notices[0];
    EXPECT_TRUE(notice.startsWith(QString("%1 lines").arg(skipped.size()))) << notice.toStdString();
    EXPECT_TRUE(notice.contains("not imported")) << notice.toStdString();
    EXPECT_TRUE(notice.contains("line 2, \"junk\": there is no colon and port")) << notice.toStdString();
}

TEST_F(ProxyServersPageTest, DeleteAllAsksAndOkWithNothingCheckedGoesBackToTheDesktopSetting)
{
    WriteFileBytes(profile.file("proxies.dat"), CrLfLines({"a:1", "[::1]:8080"}));
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nProxy=[::1]:8080\r\n\r\n");
    ProxyServersPage& page = open();
    EXPECT_EQ(rows(page), (QStringList{"*[::1]|8080", "a|1"}));
    EXPECT_EQ(page.chosenProxy(), "[::1]:8080");

    prompts.answers = {false};
    page.btnPDeleteAll->click();
    EXPECT_EQ(rows(page).size(), 2);
    EXPECT_EQ(file(), CrLfLines({"a:1", "[::1]:8080"}));

    page.lvProxy->topLevelItem(1)->setSelected(true);
    ASSERT_TRUE(page.btnPDelete->isEnabled());
    page.btnPDelete->click();
    EXPECT_EQ(file(), CrLfLines({"[::1]:8080"}));

    prompts.answers = {true};
    page.btnPDeleteAll->click();
    EXPECT_EQ(prompts.questions.last(), MessageText("scfmClearProxies"));
    EXPECT_TRUE(rows(page).isEmpty());
    EXPECT_EQ(file(), QByteArray());
    EXPECT_FALSE(page.btnPDelete->isEnabled());
    EXPECT_FALSE(page.btnPDeleteAll->isEnabled());

    ok();
    EXPECT_EQ(ReadSetting("Proxy"), "");
    EXPECT_TRUE(window->commands()["actIEConnection"]->isChecked());
    // The stored proxy at start, then the desktop's setting at once.
    EXPECT_EQ(routing.routes, (QList<ProxyRoute>{ProxyRoute{ProxyRoute::Kind::Server, "::1", 8080},
                                                 ProxyRoute{ProxyRoute::Kind::System, {}, 0}}));
}
