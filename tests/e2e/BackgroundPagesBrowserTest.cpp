// Pages the user opens behind the active one, with the real engine: they load at once, judged by
// what the local server saw while none of them was shown, and "pages.dat" lists each of them
// from the start, so that a crash loses none.
#include "support/RealEngineWindowFixture.h"

#include "app/CommandTable.h"
#include "finding/Favorites.h"
#include "finding/FavoritesModel.h"
#include "options/TfrmOpenLink.h"
#include "pages/TfrmPage.h"
#include "support/FileBytes.h"
#include "support/HttpFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

class BackgroundPagesBrowser : public RealEngineWindowFixture {
protected:
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
        for (const char* name : {"front", "one", "two", "three"})
            server.page(path(name), QStringLiteral("<html><head><title>%1</title></head><body>%1</body></html>").arg(name));
    }
    static QString path(const QString& name) { return QStringLiteral("/bg-%1.html").arg(name); }
    QString address(const QString& name) const { return server.url(path(name)).toString(); }
    // The pages the server was asked for, sorted: pages loading together ask in any order.
    QStringList fetched() const
    {
        QStringList out;
        for (const HttpFixture::Request& request : server.requests())
            if (request.path.startsWith("/bg-"))
                out << QString::fromUtf8(request.path);
        out.sort();
        return out;
    }
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }
    QStringList savedPages() const
    {
        QStringList out;
        for (const QByteArray& line : ReadFileBytes(profile.file("pages.dat")).split('\n'))
            if (!line.trimmed().isEmpty())
                out << QString::fromUtf8(line.trimmed());
        return out;
    }
    TfrmPage* front()
    {
        window->pages().OpenText(address("front"));
        TfrmPage* page = window->pages().activePage();
        EXPECT_TRUE(waitForTitle(page, "front"));
        server.clearLog();
        return page;
    }
    // Every page behind the front one has loaded its own page, the front one still in front.
    void expectLoadedBehind(TfrmPage* front, const QStringList& names)
    {
        QStringList paths;
        for (const QString& name : names)
            paths << path(name);
        EXPECT_TRUE(QTest::qWaitFor([&] { return fetched() == sorted(paths); }, kWait)) << fetched().join(", ").toStdString();
        for (TfrmPage* page : window->pages().pagesInZOrder().mid(1))
            EXPECT_TRUE(waitForTitle(page, names.at(int(paths.indexOf(QUrl(page->address()).path())))))
                << page->address().toStdString();
        EXPECT_EQ(window->pages().activePage(), front);
        EXPECT_EQ(window->pages().pageCount(), names.size() + 1);
    }

    HttpFixture server;
};

TEST_F(BackgroundPagesBrowser, OpenALinkInTheBackgroundLoadsAtOnceAndIsSaved)
{
    start();
    TfrmPage* first = front();
    window->commands()["actOpenLink"]->trigger();
    auto* dialog = window->findChild<TfrmOpenLink*>();
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->findChild<QCheckBox*>("cbNew"), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QCheckBox*>("cbBack"), Qt::LeftButton);
    QTest::keyClicks(dialog->findChild<QComboBox*>("cbLink")->lineEdit(), address("one"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);

    expectLoadedBehind(first, {"one"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return savedPages() == QStringList{address("front"), address("one")}; }, kWait))
        << savedPages().join(", ").toStdString();
}

TEST_F(BackgroundPagesBrowser, OpenAllFavoritesLoadsEveryPageAtOnceAndSavesThem)
{
    const QString folder = profile.folder() + "Favorites/Three";
    QDir().mkpath(folder);
    const QStringList names{"one", "two", "three"};
    for (int i = 0; i < names.size(); ++i)
        WriteFileBytes(QStringLiteral("%1/%2.url").arg(folder).arg(i + 1),
                       "[InternetShortcut]\r\nURL=" + address(names.at(i)).toUtf8() + "\r\n");
    start();
    TfrmPage* first = front();
    FavoritesModel& model = window->favorites().model();
    model.list(model.root());
    FavoriteNode* three = model.findChild(model.root(), "Three");
    ASSERT_NE(three, nullptr);
    window->favorites().OpenAllInFolder(three);

    // Listed before they have loaded: the active page first, the page made last next.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return savedPages() == QStringList{address("front"), address("three"), address("two"), address("one")};
    }, kWait)) << savedPages().join(", ").toStdString();
    expectLoadedBehind(first, names);
}
