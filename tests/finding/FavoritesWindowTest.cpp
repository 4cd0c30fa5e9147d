// The favorites in the main window with scripted engines: which page a favorite opens in,
// opening a whole folder, adding pages, and the links bar's commands.
#include "support/MainWindowFixture.h"
#include "support/FileBytes.h"
#include "support/DeviceNodes.h"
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
#include <QRegularExpression>
#include <QToolBar>

#include <functional>
#include <sys/stat.h>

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

TEST_F(FavoritesWindow, ALongTitleIsAddedUnderANameTheFileSystemTakes)
{
    start();
    window->pages().CreatePage(false, true)->NavigatePage("http://long.test/");
    TfrmPage* page = window->pages().activePage();
    favorites().setAddDialog([](QWidget*, AddFavoriteRequest&) { return true; });
    const QString titles[] = {QString(154, QChar(0x0416)), QString(220, QChar(0x00E9)), QString(300, QLatin1Char('a')),
                              QStringLiteral("\U0001F600").repeated(70)};
    for (const QString& title : titles) {
        SCOPED_TRACE(title.left(2).toStdString());
        page->WBTitleChange(title);
        const QStringList before = QDir(root).entryList({"*.url"}, QDir::Files);
        window->commands().runUpdates();
        // Twice: the second copy needs a number as well.
        window->commands().action("actAddFavorites")->trigger();
        window->commands().action("actAddFavorites")->trigger();
        QStringList added = QDir(root).entryList({"*.url"}, QDir::Files);
        for (const QString& name : before)
            added.removeOne(name);
        ASSERT_EQ(added.size(), 2) << prompts.notices.join('\n').toStdString();
        for (const QString& name : added) {
            EXPECT_LE(QFile::encodeName(name).size(), 255) << name.toStdString();
            EXPECT_TRUE(title.startsWith(name.left(name.indexOf(QRegularExpression(R"(( \(1\))?\.url$)")))));
            EXPECT_EQ(ReadFavoriteShortcut(root + "/" + name).url, "http://long.test/");
        }
    }
    EXPECT_TRUE(prompts.notices.isEmpty()) << prompts.notices.join('\n').toStdString();
}

TEST_F(FavoritesWindow, AShortcutThatCannotBeReadIsToldAlikeFromTheCommandLineAndTheLinksBar)
{
    start();
    const QString links = root + "/Links/";
    QDir().mkpath(links);
    const struct {
        const char* file;
        std::function<void(const QString&)> make;
        const char* reason;
        bool onTheLinksBar;  // a regular file, so the bar lists it
    } cases[] = {
        {"fifo.url", [](const QString& at) { ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0); },
         "it is not a regular file", false},
        {"loop.url", [](const QString& at) { ASSERT_TRUE(QFile::link(at, at)); }, "symbolic links", false},
        {"folder.url", [](const QString& at) { ASSERT_TRUE(QDir().mkpath(at)); }, "it is not a regular file", false},
        {"zero.url",
         [this](const QString& at) { ASSERT_TRUE(QFile::link(QFile::decodeName(OwnDevice(profile.root(), "zero")), at)); },
         "it is not a regular file", false},
        {"binary.url",
         [](const QString& at) {
             QByteArray bytes;
             for (int i = 0; i < 4096; ++i)
                 bytes += char(0x80 + i % 0x80);
             WriteFileBytes(at, bytes);
         },
         "it names no address", true},
        {"nul.url", [](const QString& at) { WriteFileBytes(at, QByteArray("[InternetShortcut]\r\nURL=http://nul.test/") + '\0' + "x\r\n"); },
         "it is not a text file", true},
        {"huge.url",
         [](const QString& at) {
             WriteFileBytes(at, "[InternetShortcut]\r\nURL=http://huge.test/\r\n");
             QFile file(at);
             ASSERT_TRUE(file.resize(100LL * 1024 * 1024));
         },
         "larger than", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString at = links + c.file;
        c.make(at);
        const QString name = QString::fromLatin1(c.file).chopped(4);

        // From the command line: the page opens with nothing to load, and the user is told.
        prompts.notices.clear();
        const int pages = window->pages().pageCount();
        window->pages().OpenText(at, PageManager::TextSource::CommandLine);
        ASSERT_TRUE(spinUntil([&] { return !prompts.notices.isEmpty(); }));
        ASSERT_EQ(prompts.notices.size(), 1);
        const QString told = prompts.notices.first();
        EXPECT_TRUE(told.contains("\"" + name + "\"")) << told.toStdString();
        EXPECT_TRUE(told.contains(c.reason)) << told.toStdString();
        ASSERT_EQ(window->pages().pageCount(), pages + 1);
        const QString navigated = engineOf(window->pages().pagesInTabOrder().last())->lastNavigated;
        EXPECT_TRUE(navigated.isEmpty() || navigated == "about:blank") << navigated.toStdString();

        // From the links bar the same words, and no page.
        if (c.onTheLinksBar) {
            prompts.notices.clear();
            FavoritesModel& model = favorites().model();
            model.refresh(model.root());
            ASSERT_TRUE(node("Links"));
            model.refresh(node("Links"));
            FavoriteNode* favorite = node(c.file, node("Links"));
            ASSERT_TRUE(favorite);
            favorites().OpenFavorite(favorite);
            EXPECT_EQ(prompts.notices, QStringList{told});
            EXPECT_EQ(window->pages().pageCount(), pages + 1);
        }
    }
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
