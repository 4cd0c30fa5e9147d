// The favorites in the main window with scripted engines: which page a favorite opens in,
// opening a whole folder, adding pages, and the links bar's commands.
#include "support/MainWindowFixture.h"
#include "support/FileBytes.h"
#include "support/PageWaits.h"
#include "support/Waits.h"

#include "app/CommandTable.h"
#include "finding/Favorites.h"
#include "finding/FavoritesModel.h"
#include "finding/VTFavorites.h"
#include "mainwindow/MenuBar.h"
#include "pages/TfrmPage.h"
#include "platform/FavoritesFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

class FavoritesWindow : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
        root = profile.folder() + "Favorites";
        QDir().mkpath(root);
    }
    void url(const QString& relative, const QString& address)
    {
        QDir().mkpath(QFileInfo(root + "/" + relative).path());
        WriteFileBytes(root + "/" + relative, "[InternetShortcut]\r\nURL=" + address.toUtf8() + "\r\n");
    }
    Favorites& favorites() { return window->favorites(); }
    FavoriteNode* node(const QString& fileName, FavoriteNode* folder = nullptr)
    {
        FavoritesModel& model = favorites().model();
        FavoriteNode* in = folder ? folder : model.root();
        if (!in->loaded)
            model.list(in);
        return model.findChild(in, fileName);
    }
    QStringList addresses()
    {
        QStringList out;
        for (TfrmPage* page : window->pages().pagesInTabOrder())
            out << page->address();
        return out;
    }
    QString root;
};

TEST_F(FavoritesWindow, AFavoriteOpensInTheActivePageUnlessTheRulesAskForANewOne)
{
    url("a.url", "http://a.test/");
    url("b.url", "http://b.test/");
    start();
    // With no page open every favorite opens in a new page.
    favorites().OpenFavorite(node("a.url"));
    EXPECT_EQ(addresses(), QStringList{"http://a.test/"});
    favorites().OpenFavorite(node("b.url"));
    EXPECT_EQ(addresses(), QStringList{"http://b.test/"});
    heldModifiers = Qt::ShiftModifier;
    favorites().OpenFavorite(node("a.url"));
    EXPECT_EQ(addresses(), (QStringList{"http://b.test/", "http://a.test/"}));
    heldModifiers = Qt::NoModifier;
    favorites().OpenFavorite(node("b.url"), true);
    EXPECT_EQ(window->pages().pageCount(), 3);
}

TEST_F(FavoritesWindow, NewFavoriteOnOpensEveryFavoriteInANewPage)
{
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nNewFavorite=yes\r\n\r\n");
    url("a.url", "http://a.test/");
    start();
    favorites().OpenFavorite(node("a.url"));
    favorites().OpenFavorite(node("a.url"));
    EXPECT_EQ(window->pages().pageCount(), 2);
}

TEST_F(FavoritesWindow, AFavoriteThatCannotBeReadIsNotOpenedAndSaysSo)
{
    WriteFileBytes(root + "/empty.url", "");
    start();
    favorites().OpenFavorite(node("empty.url"));
    EXPECT_EQ(window->pages().pageCount(), 0);
    ASSERT_EQ(prompts.notices.size(), 1);
    EXPECT_TRUE(prompts.notices.first().contains("empty"));
}

TEST_F(FavoritesWindow, OpenAllOpensTheFolderBehindTheActivePageAndSkipsSubfoldersAndScripts)
{
    url("Three/1.url", "http://one.test/");
    url("Three/2.url", "http://two.test/");
    url("Three/3.url", "http://three.test/");
    url("Three/Sub/4.url", "http://four.test/");
    url("Three/script.url", "javascript:alert(1)");
    url("current.url", "http://current.test/");
    start();
    favorites().OpenFavorite(node("current.url"));
    TfrmPage* current = window->pages().activePage();
    favorites().OpenAllInFolder(node("Three"));
    EXPECT_EQ(addresses(),
              (QStringList{"http://current.test/", "http://one.test/", "http://two.test/", "http://three.test/"}));
    EXPECT_EQ(window->pages().activePage(), current);
    // The pages behind load at once, each its own address.
    for (TfrmPage* page : window->pages().pagesInTabOrder()) {
        EXPECT_FALSE(page->waitingForShow()) << page->address().toStdString();
        EXPECT_EQ(engineOf(page)->calls("navigate:"), QStringList{"navigate:" + page->address()});
    }
    ASSERT_EQ(prompts.notices.size(), 1);
    EXPECT_TRUE(prompts.notices.first().contains("script"));
    // Saved for a crash before any of them has finished loading: the active page first, then the
    // pages behind it, the one made last nearest.
    const QString pagesFile = profile.file("pages.dat");
    const QByteArray expected = "http://current.test/\r\nhttp://three.test/\r\nhttp://two.test/\r\nhttp://one.test/\r\n";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFileBytes(pagesFile) == expected; }, kWait)) << ReadFileBytes(pagesFile).toStdString();
}

TEST_F(FavoritesWindow, AddingProposesACleanTitleAndNeverReplacesAFavorite)
{
    start();
    window->pages().CreatePage(false, true)->NavigatePage("http://page.test/");
    TfrmPage* page = window->pages().activePage();
    page->WBTitleChange("What? Now: a title");
    QStringList proposed;
    favorites().setAddDialog([&](QWidget*, AddFavoriteRequest& request) {
        proposed << request.name;
        EXPECT_EQ(QDir::cleanPath(request.folderPath), QDir::cleanPath(root));
        return true;
    });
    window->commands().runUpdates();
    QAction* add = window->commands().action("actAddFavorites");
    ASSERT_TRUE(add->isEnabled());
    add->trigger();
    add->trigger();
    EXPECT_EQ(proposed, (QStringList{"What Now a title", "What Now a title"}));
    EXPECT_EQ(ReadFavoriteShortcut(root + "/What Now a title.url").url, "http://page.test/");
    EXPECT_EQ(ReadFavoriteShortcut(root + "/What Now a title (1).url").url, "http://page.test/");
    // The tree shows them at once.
    EXPECT_TRUE(node("What Now a title (1).url"));

    // Other components add with a title of their own; an empty one proposes the address.
    favorites().AddFavorite("https://history.test/x", QString());
    EXPECT_EQ(proposed.last(), "httpshistory.testx");
    favorites().AddFavorite(QString(), "nothing");
    EXPECT_EQ(proposed.size(), 3);
}

TEST_F(FavoritesWindow, TheLinksBarOffersAddingAndMakesTheLinksFolderOnFirstUse)
{
    start();
    QDir(root + "/Links").removeRecursively();
    // Without the Links folder the bar holds only "Add to Links...".
    favorites().RebuildFavorites();
    QToolBar* bar = favorites().tbtLinks();
    ASSERT_TRUE(spinUntil([&] { return bar->actions().size() == 1; }));
    EXPECT_EQ(bar->actions().first()->text(), "Add to Links...");

    window->pages().CreatePage(false, true)->NavigatePage("http://link.test/");
    window->pages().activePage()->WBTitleChange("Link page");
    favorites().setAddDialog([](QWidget*, AddFavoriteRequest&) { return true; });
    window->commands().runUpdates();
    window->commands().action("actAddLink")->trigger();
    EXPECT_EQ(ReadFavoriteShortcut(root + "/Links/Link page.url").url, "http://link.test/");
    ASSERT_TRUE(spinUntil([&] {
        QStringList captions;
        for (QAction* a : bar->actions())
            captions << a->text();
        return captions.contains("Organize Links...") && captions.contains("Link page");
    }));
    EXPECT_EQ(bar->actions().first()->text(), "Add to Links...");
}

TEST_F(FavoritesWindow, TheFirstStartMakesAFavoritesFolderThatTheMenuShows)
{
    QDir(root).removeRecursively();
    start();
    EXPECT_TRUE(QFileInfo(root + "/Links").isDir());
    QMenu* menu = window->tbtMainMenu()->menu("mFavorites");
    emit menu->aboutToShow();
    EXPECT_GT(menu->actions().size(), 5);
    EXPECT_NE(favorites().panel(), nullptr);
    EXPECT_EQ(favorites().panel()->findChild<VTFavorites*>("VTFavorites"), favorites().tree());
}

namespace {
// Notices shown as the desktop shows them: in a window of their own that takes the focus while
// it is up (and is closed at once here).
class BoxPrompts : public ScriptedPrompts {
public:
    void inform(QWidget* parent, const QString& text) override
    {
        ScriptedPrompts::inform(parent, text);
        QMessageBox box(QMessageBox::Information, QStringLiteral("Orvex Browser"), text, QMessageBox::Ok, parent);
        QTimer::singleShot(0, &box, [&box] {
            box.activateWindow();
            box.setFocus();
            QTimer::singleShot(0, &box, &QDialog::accept);
        });
        box.exec();
    }
};
}  // namespace

TEST_F(FavoritesWindow, RenamingInTheTreeToATakenNameSaysSoOnceAndKeepsBoth)
{
    url("a.url", "http://a.test/");
    url("b.url", "http://b.test/");
    BoxPrompts boxes;
    ctx.prompts = &boxes;
    start();
    window->show();
    window->commands().runUpdates();
    window->commands()["actFavoritesBand"]->trigger();
    VTFavorites* tree = favorites().tree();
    ASSERT_TRUE(QTest::qWaitFor([tree] { return tree->isVisible(); }, 5000));
    tree->setFocus();
    tree->focusNode(node("a.url"));
    window->commands().runUpdates();
    window->commands()["actRenameFavo"]->trigger();
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (editor = tree->findChild<QLineEdit*>()) && editor->isVisible(); }, 5000));
    const QPointer<QLineEdit> closing(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "b");
    QTest::keyClick(editor, Qt::Key_Return);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.notices.isEmpty(); }, 5000)) << "refused without a word";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closing || !closing->isVisible(); }, 5000));
    letPendingWorkRun();
    ASSERT_EQ(boxes.notices.size(), 1) << boxes.notices.join("\n").toStdString();
    EXPECT_TRUE(boxes.notices[0].contains("\"a\"")) << boxes.notices[0].toStdString();
    EXPECT_TRUE(boxes.notices[0].contains("\"b\"")) << boxes.notices[0].toStdString();
    EXPECT_EQ(ReadFavoriteShortcut(root + "/a.url").url, "http://a.test/");
    EXPECT_EQ(ReadFavoriteShortcut(root + "/b.url").url, "http://b.test/");
    EXPECT_EQ(node("a.url")->name, "a");
}
