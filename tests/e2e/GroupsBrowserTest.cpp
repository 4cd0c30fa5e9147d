// A page group with the real engine: made from five open pages, kept across a restart of the
// program and opened again, every page loading at once, judged by the pages and by what the
// local server saw.
#include "support/RealEngineWindowFixture.h"

#include "app/CommandTable.h"
#include "finding/GroupsFile.h"
#include "finding/PageGroups.h"
#include "mainwindow/MenuBar.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "support/FileBytes.h"
#include "support/HttpFixture.h"

#include <QDialog>
#include <QMenu>
#include <QPushButton>

class GroupsBrowser : public RealEngineWindowFixture {
protected:
    static constexpr int kPages = 5;
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        // No home page, and an exit that keeps no pages: the group alone brings them back.
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nActionWhenExit=2\r\n\r\n");
        for (int i = 1; i <= kPages; ++i)
            server.page(path(i), QStringLiteral("<html><head><title>Page %1</title></head><body>%1</body></html>").arg(i));
    }
    static QString path(int i) { return QStringLiteral("/group%1.html").arg(i); }
    QStringList fetched() const
    {
        QStringList out;
        for (const HttpFixture::Request& request : server.requests())
            if (request.path.startsWith("/group"))
                out << QString::fromUtf8(request.path);
        return out;
    }
    QAction* itemOf(QMenu* menu, const QString& text) const
    {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    HttpFixture server;
};

TEST_F(GroupsBrowser, AGroupMadeFromOpenPagesOpensThemAllAfterARestart)
{
    start();
    for (int i = 1; i <= kPages; ++i) {
        window->pages().OpenText(server.url(path(i)).toString());
        ASSERT_TRUE(waitForTitle(window->pages().activePage(), QStringLiteral("Page %1").arg(i)));
    }
    window->groups().setDialogRunner([](QDialog& dialog) {
        dialog.findChild<QPushButton*>("btnOK")->click();
        return dialog.result();
    });
    window->commands().runUpdates();
    window->commands()["actCreateGroups"]->trigger();
    const QList<GroupLink> links = GroupsDocument::parse(ReadFileBytes(profile.file("groups.dat"))).links("Group 1");
    ASSERT_EQ(links.size(), kPages);

    // The program ends and starts again on the same profile.
    window->close();
    window.reset();
    CloseSettings();
    server.clearLog();
    start();
    ASSERT_EQ(window->pages().pageCount(), 0);

    QMenu* groups = window->tbtMainMenu()->menu("mGroups");
    QAction* group = itemOf(groups, "Group 1");
    ASSERT_TRUE(group && group->menu());
    groups->setActiveAction(group);
    emit group->menu()->aboutToShow();
    QAction* openAll = itemOf(group->menu(), "Open All Links in This Group");
    ASSERT_NE(openAll, nullptr);
    openAll->trigger();

    const QList<TfrmPage*> pages = window->pages().pagesInTabOrder();
    ASSERT_EQ(pages.size(), kPages);
    // The pages stand in the group's order, and every one of them loads at once, none shown
    // but the last; they ask the server in any order.
    QStringList expected;
    for (const GroupLink& link : links)
        expected << QUrl(link.link).path();
    expected.sort();
    const auto fetchedSorted = [this] {
        QStringList out = fetched();
        out.sort();
        return out;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return fetchedSorted() == expected; }, kWait)) << fetched().join(", ").toStdString();
    for (int i = 0; i < kPages; ++i) {
        EXPECT_EQ(pages.at(i)->address(), links.at(i).link);
        ASSERT_TRUE(waitForTitle(pages.at(i), links.at(i).name)) << i;
    }
    EXPECT_EQ(window->pages().activePage(), pages.last());
    // Showing them asks for nothing more.
    for (TfrmPage* page : pages)
        page->bringToFront();
    QTest::qWait(0);
    server.page("/group-after.html", "<html><head><title>After</title></head><body>after</body></html>");
    window->pages().OpenText(server.url("/group-after.html").toString());
    ASSERT_TRUE(waitForTitle(window->pages().activePage(), "After"));
    EXPECT_EQ(fetched().size(), kPages + 1);
}
