// Web searches on the real engine against the test's own search service on 127.0.0.1: judged by
// the path and the query bytes the server received.
#include "support/RealEngineWindowFixture.h"

#include "app/CommandTable.h"
#include "finding/SearchBar.h"
#include "pages/TfrmPage.h"
#include "support/HttpFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

class SearchBrowser : public RealEngineWindowFixture {
protected:
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        for (const char* path : {"/search", "/images", "/news"})
            server.route(path, [](const HttpFixture::Request&) {
                HttpFixture::Response response;
                response.body = "<html><head><title>Results</title></head><body>results</body></html>";
                return response;
            });
    }
    void settings(const QByteArray& encoding)
    {
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nSearchServer=127.0.0.1:"
                          + QByteArray::number(server.port()) + "\r\nSearchLang=12\r\nSearchEncode=" + encoding
                          + "\r\n\r\n");
    }
    QComboBox* box(const char* name) { return window->findChild<QComboBox*>(QString::fromLatin1(name)); }
    // The target of the next request the server receives for the path.
    QByteArray awaitTarget(const QByteArray& path, int seen)
    {
        const bool arrived = QTest::qWaitFor(
            [&] {
                int hits = 0;
                for (const HttpFixture::Request& r : server.requests())
                    hits += r.path == path ? 1 : 0;
                return hits > seen;
            },
            kWait);
        if (!arrived)
            return {};
        int hits = 0;
        for (const HttpFixture::Request& r : server.requests())
            if (r.path == path && hits++ == seen)
                return r.target;
        return {};
    }

    HttpFixture server;
};

TEST_F(SearchBrowser, ASearchFromTheSearchBarReachesTheServiceWithItsPathAndQueryBytes)
{
    settings("3");
    start();
    box("cbSearchBar")->setEditText("中文 \"a b\" c&d+e");
    QTest::keyClick(box("cbSearchBar")->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(window->pages().pageCount(), 1);
    EXPECT_EQ(awaitTarget("/search", 0),
              "/search?hl=zh-CN&ie=gb2312&oe=gb2312&q=%D6%D0%CE%C4+%22a%20b%22+c%26d+e");
    TfrmPage* page = window->pages().activePage();
    EXPECT_TRUE(waitForTitle(page, "Results"));

    // The directory search keeps its own escaped parameter, in the same page.
    box("cbSearchBar")->setEditText("x");
    window->commands().runUpdates();
    window->commands()["actSearchDirs"]->trigger();
    EXPECT_EQ(awaitTarget("/search", 1), "/search?&cat=gwd%2FTop&hl=zh-CN&ie=gb2312&oe=gb2312&q=x");
    EXPECT_EQ(window->pages().pageCount(), 1);
    EXPECT_EQ(ReadSetting("SearchEncode"), "3");
}

TEST_F(SearchBrowser, TheAdvancedSearchSendsEveryFieldAndAnUnencodableTextGoesAsUtf8)
{
    settings("9");
    start();
    box("cbSAll")->setEditText("日本 語");
    box("cbSPhrase")->setEditText("\"ab cd\"");
    box("cbSNo")->setEditText("ไทย");
    QTest::keyClick(box("cbSNo")->lineEdit(), Qt::Key_Return);
    // Thai has no form in EUC-JP: the whole query goes as UTF-8 and says so.
    EXPECT_EQ(awaitTarget("/search", 0),
              "/search?hl=zh-CN&ie=utf-8&oe=utf-8&q=&as_q=%E6%97%A5%E6%9C%AC+%E8%AA%9E&btnG=Google+Search"
              "&as_epq=%22ab%20cd%22&as_oq=&as_eq=%E0%B9%84%E0%B8%97%E0%B8%A2");

    box("cbSNo")->clearEditText();
    box("cbSPhrase")->clearEditText();
    window->findChild<QPushButton*>("xpbASearch")->click();
    EXPECT_EQ(awaitTarget("/search", 1),
              "/search?hl=zh-CN&ie=euc-jp&oe=euc-jp&q=&as_q=%C6%FC%CB%DC+%B8%EC&btnG=Google+Search&as_epq=&as_oq="
              "&as_eq=");
}
