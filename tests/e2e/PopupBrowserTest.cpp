// The pop-up blocker with the real engine against pages of a local server: the server's request
// log tells which windows really opened.
#include "support/RealEngineWindowFixture.h"

#include "app/CommandTable.h"
#include "finding/AddressBar.h"
#include "mainwindow/UserActivity.h"
#include "mainwindow/StatusBar.h"
#include "pages/PopupBlocker.h"
#include "pages/TfrmPage.h"
#include "platform/EngineProfile.h"
#include "platform/WebEngineView.h"
#include "support/HttpFixture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QComboBox>
#include <QMenu>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

QString html(const QString& title, const QString& body = QString())
{
    return QStringLiteral("<!DOCTYPE html><html><head><title>%1</title></head><body>%2</body></html>").arg(title, body);
}

// Renames the document once it has drawn a frame, so that clicks land.
const QString kReady = QStringLiteral(
    "<script>addEventListener('load', () => requestAnimationFrame(() => requestAnimationFrame(() => "
    "{ document.title = 'ready'; })));</script>");

// A block at the top left that a click at (100, 100) hits.
QString block(const QString& tag, const QString& attributes, const QString& text)
{
    return QStringLiteral("<%1 %2 style='position:absolute;left:0;top:0;width:300px;height:200px;display:block'>%3</%1>")
        .arg(tag, attributes, text);
}
}  // namespace

class PopupBrowser : public RealEngineWindowFixture {
protected:
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        server.page("/popup.html", html("Popup"));
        server.page("/second.html", html("Second"));
    }


    // A started window showing the page; extra settings lines first.
    TfrmPage* open(const QString& path, const QByteArray& settings = {})
    {
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n" + settings + "\r\n");
        start();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->popupBlocker().setSoundOutput([this] { ++sounds; });
        window->pages().OpenText(server.url(path).toString());
        TfrmPage* page = window->pages().activePage();
        EXPECT_TRUE(page);
        return page;
    }
    static QWidget* surface(TfrmPage* page)
    {
        QWebEngineView* view = viewOf(page)->view();
        return view->focusProxy() ? view->focusProxy() : view;
    }
    QString count() const { return window->tbtStatus()->stopperText(); }
    int pages() const { return window->pages().pageCount(); }

    HttpFixture server;
    int sounds = 0;
};

// Scripts that open windows nobody asked for.
struct ScriptCase {
    const char* name;
    const char* script;
};

class PopupScripts : public PopupBrowser, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(PopupScripts, OpenNothingAndAreCounted)
{
    server.page("/opener.html", html("Opener", QString::fromLatin1(GetParam().script)));
    TfrmPage* page = open("/opener.html");
    ASSERT_TRUE(spinUntil([&] { return count() == "1 "; })) << count().toStdString();
    EXPECT_EQ(sounds, 1);
    // Nothing was loaded for it, and it was the only one.
    ASSERT_TRUE(spinForTitle(page, "done"));
    EXPECT_EQ(server.hits("/popup.html"), 0);
    EXPECT_EQ(pages(), 1);
    EXPECT_EQ(count(), "1 ");
}

INSTANTIATE_TEST_SUITE_P(
    Blocker, PopupScripts,
    ::testing::Values(
        ScriptCase{"OnLoad", "<script>window.open('/popup.html'); document.title = 'done';</script>"},
        ScriptCase{"FromATimer",
                   "<script>setTimeout(() => { window.open('/popup.html', 'ad', 'width=300,height=200');"
                   " document.title = 'done'; }, 400);</script>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupBrowser, AClickOnALinkWithATargetOpensOnePage)
{
    server.page("/links.html", html("Links", block("a", "href='/popup.html' target='_blank'", "open") + kReady));
    TfrmPage* opener = open("/links.html");
    ASSERT_TRUE(spinForTitle(opener, "ready"));

    QTest::mouseClick(surface(opener), Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_TRUE(spinUntil([&] { return server.hits("/popup.html") == 1; }));
    ASSERT_TRUE(spinUntil([&] { return pages() == 2; }));
    TfrmPage* popup = nullptr;
    for (TfrmPage* page : window->pages().pagesInTabOrder())
        if (page != opener)
            popup = page;
    ASSERT_TRUE(popup);
    EXPECT_TRUE(spinForTitle(popup, "Popup"));
    EXPECT_EQ(count(), "0 ");
    EXPECT_EQ(server.hits("/popup.html"), 1);
}

TEST_F(PopupBrowser, OneClickWhoseScriptOpensTwoWindowsOpensTheFirstOnly)
{
    server.page("/two.html",
                html("Two", block("button",
                                  "onclick=\"window.open('/popup.html'); window.open('/second.html'); "
                                  "document.title = 'clicked';\"",
                                  "two")
                                + kReady));
    TfrmPage* opener = open("/two.html");
    ASSERT_TRUE(spinForTitle(opener, "ready"));

    QTest::mouseClick(surface(opener), Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_TRUE(spinForTitle(opener, "clicked"));
    ASSERT_TRUE(spinUntil([&] { return server.hits("/popup.html") == 1 && count() == "1 "; }));
    EXPECT_EQ(pages(), 2);
    EXPECT_EQ(server.hits("/second.html"), 0);
}

TEST_F(PopupBrowser, TheEnginesContextMenuOpensALinkInANewWindowWithoutAClick)
{
    server.page("/menu.html", html("Menu", block("a", "href='/popup.html'", "link") + kReady));
    TfrmPage* opener = open("/menu.html");
    ASSERT_TRUE(spinForTitle(opener, "ready"));
    ASSERT_FALSE(window->userActivity().userClick());

    QTest::mouseClick(surface(opener), Qt::RightButton, {}, QPoint(100, 100));
    ASSERT_TRUE(spinUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* newWindow = viewOf(opener)->page()->action(QWebEnginePage::OpenLinkInNewWindow);
    ASSERT_TRUE(menu->actions().contains(newWindow));
    // Long after any click the page had.
    ASSERT_TRUE(spinUntil([&] { return !window->userActivity().userClick(); }));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(newWindow).center());

    ASSERT_TRUE(spinUntil([&] { return server.hits("/popup.html") == 1; }));
    EXPECT_EQ(pages(), 2);
    EXPECT_EQ(count(), "0 ");
}

TEST_F(PopupBrowser, WithTheBlockerOffEverythingOpensAndNothingIsCounted)
{
    server.page("/opener.html",
                html("Opener", "<script>window.open('/popup.html'); window.open('/second.html', 'two');</script>"));
    open("/opener.html", "StopAutoPopup=no\r\n");
    ASSERT_TRUE(spinUntil([&] { return server.hits("/popup.html") == 1 && server.hits("/second.html") == 1; }));
    ASSERT_TRUE(spinUntil([&] { return pages() == 3; }));
    EXPECT_EQ(count(), "0 ");
    EXPECT_EQ(sounds, 0);
}

// A page that asks for windows in a loop that never lets go. Each window the script can still
// reach costs the engine's renderer more than the one before, so that ten thousand of them keep
// it busy for minutes whatever the shell does; windows opened without their opener cost it
// little. Both reach the blocker one by one.
struct StormCase {
    const char* name;
    int calls;
    const char* features;
};

class PopupStorm : public PopupBrowser, public ::testing::WithParamInterface<StormCase> {};

TEST_P(PopupStorm, EveryWindowIsRefusedWhileTheWindowKeepsWorking)
{
    const StormCase& c = GetParam();
    server.page("/storm.html",
                html("Storm", QStringLiteral("<script>setTimeout(() => { for (let i = 0; i < %1; ++i)"
                                             " window.open('/popup.html?' + i, '_blank', '%2');"
                                             " document.title = 'over'; }, 200);</script>")
                                  .arg(c.calls)
                                  .arg(QString::fromLatin1(c.features))));
    TfrmPage* storm = open("/storm.html");
    QComboBox* address = window->tbtAddressBar()->cbAddress;
    auto inAddressBox = [&] {
        QWidget* f = QApplication::focusWidget();
        return f && (f == address || address->isAncestorOf(f));
    };
    ASSERT_FALSE(inAddressBox());

    // While the page keeps asking, the user's key gets its turn.
    ASSERT_TRUE(spinUntil([&] { return window->popupBlocker().blockedCount() >= 50; }));
    QTest::keyClick(window.get(), Qt::Key_F6);
    ASSERT_TRUE(spinUntil(inAddressBox));
    EXPECT_LT(window->popupBlocker().blockedCount(), c.calls);

    ASSERT_TRUE(spinUntil([&] { return window->popupBlocker().blockedCount() == c.calls; }, 280000))
        << count().toStdString();
    EXPECT_TRUE(spinForTitle(storm, "over"));
    EXPECT_EQ(count(), QStringLiteral("%1 ").arg(c.calls));
    EXPECT_EQ(server.hits("/popup.html"), 0);
    EXPECT_EQ(pages(), 1);
}

INSTANTIATE_TEST_SUITE_P(Blocker, PopupStorm,
                         ::testing::Values(StormCase{"TenThousandWithoutTheirOpener", 10000, "noopener"},
                                           StormCase{"AThousandKeepingTheirOpener", 1000, ""}),
                         [](const auto& info) { return std::string(info.param.name); });
