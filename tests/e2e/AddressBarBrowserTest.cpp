// Typed addresses in the main window on the real engine, against pages of a local server and
// a local file.
#include "support/RealEngineWindowFixture.h"

#include "finding/AddressBar.h"
#include "pages/TfrmPage.h"
#include "platform/EngineProfile.h"
#include "platform/WebEngineView.h"
#include "support/HttpFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

class AddressBrowser : public RealEngineWindowFixture {
protected:
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
        server.page("/one.html", "<html><head><title>Page One</title></head><body>one</body></html>");
        server.page("/page.html", "<html><head><title>Typed Page</title></head><body>typed</body></html>");
        server.page("/other.html", "<html><head><title>Other Page</title></head><body>other</body></html>");
    }
    void enter(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        AddressBar* bar = window->tbtAddressBar();
        bar->cbAddress->setEditText(text);
        QTest::keyClick(bar->cbAddress->lineEdit(), Qt::Key_Return, modifiers);
    }
    QString hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(server.port()); }

    HttpFixture server;
};

TEST_F(AddressBrowser, EnterLoadsTheTypedAddressInTheActivePageAndShiftEnterInANewOne)
{
    start();
    window->pages().OpenText(server.url("/one.html").toString());
    TfrmPage* first = window->pages().activePage();
    ASSERT_TRUE(waitForTitle(first, "Page One"));

    enter(hostAndPort() + "/page.html");
    ASSERT_TRUE(waitForTitle(first, "Typed Page"));
    EXPECT_EQ(window->pages().pageCount(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->address() == server.url("/page.html").toString(); }, kWait));
    EXPECT_EQ(window->tbtAddressBar()->text(), server.url("/page.html").toString());

    enter(hostAndPort() + "/other.html", Qt::ShiftModifier);
    ASSERT_EQ(window->pages().pageCount(), 2);
    TfrmPage* second = window->pages().activePage();
    ASSERT_NE(second, first);
    EXPECT_TRUE(waitForTitle(second, "Other Page"));
    EXPECT_EQ(first->caption(), "Typed Page");
    EXPECT_EQ(server.hits("/other.html"), 1);
}

TEST_F(AddressBrowser, AnExistingLocalFileOpensAsAFileAndClimbsItsFolders)
{
    const QString folder = profile.root() + "/local pages";
    QDir().mkpath(folder);
    QFile file(folder + "/local.html");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>Local File</title></head><body>local</body></html>");
    file.close();

    start();
    enter(file.fileName());
    ASSERT_EQ(window->pages().pageCount(), 1);
    TfrmPage* page = window->pages().activePage();
    ASSERT_TRUE(waitForTitle(page, "Local File"));
    const QString address = QUrl::fromLocalFile(file.fileName()).toString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->address() == address; }, kWait)) << page->address().toStdString();

    // The Up menu lists the file's folders, nearest first.
    QMenu* up = window->tbtAddressBar()->mUpDir();
    ASSERT_FALSE(up->actions().isEmpty());
    EXPECT_EQ(up->actions().first()->toolTip(), QUrl::fromLocalFile(folder).toString() + "/");
    EXPECT_TRUE(server.requests().isEmpty());
}
