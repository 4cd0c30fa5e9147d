// The favorites on a temporary Favorites folder: the tree and its saved orders, the menu and
// the links bar, editing, import and export, and hostile folders.
#include "finding/Favorites.h"
#include "finding/FavoritesMenus.h"
#include "finding/FavoritesModel.h"
#include "finding/TfrmAddFavorite.h"
#include "finding/TfrmOrganizeFavorites.h"
#include "finding/VTFavorites.h"

#include "app/SettingsStore.h"
#include "platform/BookmarkFiles.h"
#include "platform/FavoritesFolder.h"
#include "support/FileBytes.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProfile.h"
#include "support/Waits.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QApplication>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <QToolBar>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {
QByteArray shortcut(const QString& url)
{
    return "[InternetShortcut]\r\nURL=" + url.toUtf8() + "\r\n";
}

QStringList namesOf(const FavoriteNode* folder)
{
    QStringList names;
    for (const auto& child : folder->children)
        names << child->name;
    return names;
}

QStringList captionsFrom(const QMenu& menu, int first)
{
    QStringList captions;
    const QList<QAction*> actions = menu.actions();
    for (qsizetype i = first; i < actions.size(); ++i)
        captions << (actions[i]->isSeparator() ? QStringLiteral("-") : actions[i]->text());
    return captions;
}
}  // namespace

class FavoritesTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = profile.folder() + "Favorites";
        QDir().mkpath(root);
        menu.addAction("Add to Favorites...");
        menu.addAction("Organize Favorites...");
        menu.addSeparator();
    }
    void TearDown() override
    {
        favorites.reset();
        CloseSettings();
    }
    void url(const QString& relative, const QString& address)
    {
        QDir().mkpath(QFileInfo(root + "/" + relative).path());
        WriteFileBytes(root + "/" + relative, shortcut(address));
    }
    void folder(const QString& relative) { QDir().mkpath(root + "/" + relative); }
    // The favorites on the folder, built as at the end of start-up.
    Favorites& make(bool loadSettings = true)
    {
        if (!SettingsOpen())
            OpenSettings(profile.settingsFile());
        Favorites::Services services;
        services.prompts = &prompts;
        services.dialogs = &dialogs;
        services.mFavorites = &menu;
        favorites = std::make_unique<Favorites>(root, services);
        if (loadSettings)
            favorites->LoadSettings();
        favorites->RebuildFavorites();
        return *favorites;
    }
    FavoritesModel& model() { return favorites->model(); }
    FavoriteNode* top() { return model().root(); }
    FavoriteNode* child(FavoriteNode* folder, const QString& fileName) { return model().findChild(folder, fileName); }
    FavoriteNode* listed(FavoriteNode* folder)
    {
        if (folder && !folder->loaded)
            model().list(folder);
        return folder;
    }

    TempProfile profile;
    QString root;
    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    QMenu menu;
    std::unique_ptr<Favorites> favorites;
};

TEST(FolderOrder, ValuesAreReadWithColonsInNamesAndDamageSkipped)
{
    const struct {
        const char* value;
        QList<std::pair<QString, int>> expected;
    } cases[] = {
        {":0000000000:a.url::0000000001:b.url:", {{"a.url", 0}, {"b.url", 1}}},
        {":0000000001:b:c.url::0000000000:d: e:", {{"b:c.url", 1}, {"d: e", 0}}},
        // Edited by hand, with one ":" between the records.
        {":0000000000:a.url:0000000001:b:c.url:", {{"a.url", 0}, {"b:c.url", 1}}},
        {":0000000002:Ünïcödé.url:", {{"Ünïcödé.url", 2}}},
        {":00000x0000:bad.url::0000000003:good.url:", {{"good.url", 3}}},
        {":0000000004:first.url::0000000005:first.url:", {{"first.url", 4}}},
        {"garbage without records", {}},
        {":0000000001:", {}},
        {":9999999999:too-far.url:", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const QHash<QString, int> order = ParseFolderOrder(QString::fromUtf8(c.value));
        EXPECT_EQ(order.size(), c.expected.size()) << c.value;
        for (const auto& [name, position] : c.expected)
            EXPECT_EQ(order.value(name, -1), position) << c.value << " " << name.toStdString();
    }
}

TEST_F(FavoritesTree, SavedOrderRoundTripsByteForByte)
{
    url("b:c.url", "http://b/");
    url("Ünïcödé.url", "http://u/");
    url("a.url", "http://a/");
    url("Sub: dir/x.url", "http://x/");
    url("Sub: dir/y.url", "http://y/");
    folder("Ordner ä");
    const QByteArray ini = QString::fromUtf8("[Favorites\\]\r\n"
                                             "Order=:0000000000:b:c.url::0000000001:Sub: dir::0000000002:Ünïcödé.url:"
                                             ":0000000003:a.url::0000000004:Ordner ä:\r\n\r\n"
                                             "[Favorites\\Sub: dir\\]\r\n"
                                             "Order=:0000000000:y.url::0000000001:x.url:\r\n\r\n")
                               .toUtf8();
    WriteFileBytes(profile.settingsFile(), ini);
    make(false);
    EXPECT_EQ(namesOf(top()), (QStringList{"b:c", "Sub: dir", "Ünïcödé", "a", "Ordner ä"}));
    FavoriteNode* sub = listed(child(top(), "Sub: dir"));
    EXPECT_EQ(namesOf(sub), (QStringList{"y", "x"}));
    EXPECT_EQ(model().sectionName(sub), "Favorites\\Sub: dir\\");

    model().saveOrder(top());
    model().saveOrder(sub);
    EXPECT_EQ(ReadFileBytes(profile.settingsFile()), ini);
}

TEST_F(FavoritesTree, SavedPositionsWinUnlessSortedByName)
{
    url("a.url", "http://a/");
    url("b.url", "http://b/");
    url("c.url", "http://c/");
    url("new.url", "http://n/");
    folder("Zfolder");
    const QByteArray order = "[Favorites\\]\r\nOrder=:0000000002:a.url::0000000000:b.url::0000000001:c.url:"
                             ":0000000003:Zfolder:\r\n\r\n";
    WriteFileBytes(profile.settingsFile(), "[Orvex Browser Settings]\r\nSortFA=no\r\n\r\n" + order);
    make();
    // The first favorite has position 2: it shows third. What has no position comes last.
    EXPECT_EQ(namesOf(top()), (QStringList{"b", "c", "a", "Zfolder", "new"}));

    favorites.reset();
    CloseSettings();
    WriteFileBytes(profile.settingsFile(), "[Orvex Browser Settings]\r\nSortFA=yes\r\n\r\n" + order);
    make();
    EXPECT_EQ(namesOf(top()), (QStringList{"Zfolder", "a", "b", "c", "new"}));
}

TEST_F(FavoritesTree, AFolderIsListedOnlyWhenItIsExpanded)
{
    url("Sub/x.url", "http://x/");
    url("Other/o.url", "http://o/");
    make();
    FavoriteNode* sub = child(top(), "Sub");
    ASSERT_TRUE(sub);
    EXPECT_FALSE(sub->loaded);
    ASSERT_EQ(sub->childCount(), 1);
    FavoriteNode* placeholder = sub->child(0);
    EXPECT_TRUE(placeholder->isPlaceholder());
    EXPECT_EQ(placeholder->name, "[Empty]");
    EXPECT_EQ(placeholder->imageIndex(), -2);
    // The placeholder cannot be opened, dragged, edited or deleted.
    const Qt::ItemFlags flags = model().flags(model().indexOf(placeholder));
    EXPECT_FALSE(flags & (Qt::ItemIsDragEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable));
    EXPECT_FALSE(favorites->Delete(placeholder));
    EXPECT_FALSE(favorites->Rename(placeholder, "x"));
    EXPECT_TRUE(prompts.questions.isEmpty());

    // Made after the start, before the folder was opened: the first listing shows it.
    url("Sub/y.url", "http://y/");
    VTFavorites* tree = favorites->tree();
    tree->expand(model().indexOf(sub));
    EXPECT_TRUE(sub->loaded);
    EXPECT_EQ(namesOf(sub), (QStringList{"x", "y"}));
    EXPECT_FALSE(child(top(), "Other")->loaded);
}

TEST_F(FavoritesTree, TheMenuIsBuiltWhenItOpens)
{
    url("Sub/x.url", "http://x/");
    url("Tom & Jerry.url", "http://tj/");
    url("A name that is longer than thirty characters.url", "http://long/");
    make();
    EXPECT_EQ(menu.actions().size(), 3);
    emit menu.aboutToShow();
    EXPECT_EQ(captionsFrom(menu, 3), (QStringList{"Open All Favorites in This Folder", "-", "Sub",
                                                   "A name that is longer than thi...", "Tom && Jerry"}));
    QMenu* sub = menu.actions().at(5)->menu();
    ASSERT_TRUE(sub);
    EXPECT_EQ(captionsFrom(*sub, 0), QStringList{"[Empty]"});
    EXPECT_FALSE(child(top(), "Sub")->loaded);
    emit sub->aboutToShow();
    EXPECT_TRUE(child(top(), "Sub")->loaded);
    EXPECT_EQ(captionsFrom(*sub, 0), (QStringList{"Open All Favorites in This Folder", "-", "x"}));
    // The first three items stay through every rebuild.
    emit menu.aboutToShow();
    EXPECT_EQ(menu.actions().at(0)->text(), "Add to Favorites...");
    EXPECT_EQ(menu.actions().size(), 8);
}

TEST_F(FavoritesTree, TheLinksBarShowsTheLinksFolder)
{
    url("Links/One.url", "http://one/");
    url("Links/Tools/t.url", "http://t/");
    make();
    QToolBar* bar = favorites->tbtLinks();
    spinUntil([&] { return bar->actions().size() > 1; });
    QStringList captions;
    for (QAction* a : bar->actions())
        captions << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(captions, (QStringList{"Open All Favorites in This Folder", "-", "Tools", "One"}));
    EXPECT_TRUE(favorites->linksNode()->loaded);
}

TEST_F(FavoritesTree, RenamingNeverReplacesAndKeepsExtensionAndPlace)
{
    url("a.url", "http://a/");
    url("b.url", "http://b/");
    url("C.URL", "http://c/");
    make();
    FavoriteNode* a = child(top(), "a.url");
    EXPECT_FALSE(favorites->Rename(a, "b"));
    EXPECT_EQ(prompts.notices.size(), 1);
    EXPECT_EQ(ReadFavoriteShortcut(root + "/a.url").url, "http://a/");
    EXPECT_EQ(ReadFavoriteShortcut(root + "/b.url").url, "http://b/");

    FavoriteNode* c = child(top(), "C.URL");
    const int row = c->row;
    ASSERT_TRUE(favorites->Rename(c, "What: now?"));
    EXPECT_EQ(c->fileName, "What now.URL");
    EXPECT_EQ(c->row, row);
    EXPECT_EQ(ReadFavoriteShortcut(root + "/What now.URL").url, "http://c/");
    EXPECT_EQ(ReadSectionValue("Favorites\\", "Order", "").toStdString(), ":0000000000:a.url::0000000001:b.url::0000000002:What now.URL:");
}

TEST_F(FavoritesTree, NewFoldersGetFreeNamesBeforeTheFocusedEntry)
{
    url("a.url", "http://a/");
    url("b.url", "http://b/");
    make();
    FavoriteNode* first = favorites->NewFolder(nullptr);
    FavoriteNode* second = favorites->NewFolder(nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name, "New Folder");
    EXPECT_EQ(second->name, "New Folder (1)");
    EXPECT_TRUE(QFileInfo(root + "/New Folder (1)").isDir());
    FavoriteNode* third = favorites->NewFolder(child(top(), "b.url"));
    EXPECT_EQ(namesOf(top()), (QStringList{"a", "New Folder (2)", "b", "New Folder", "New Folder (1)"}));
    EXPECT_EQ(third->row, 1);
    EXPECT_EQ(ReadSectionValue("Favorites\\", "Order", ""),
              ":0000000000:a.url::0000000001:New Folder (2)::0000000002:b.url::0000000003:New Folder:"
              ":0000000004:New Folder (1):");
}

TEST_F(FavoritesTree, DragsReorderInsideAFolder)
{
    const struct {
        const char* dragged;
        const char* target;
        VTFavorites::DropMode mode;
        QStringList order;
    } cases[] = {
        {"a.url", "c.url", VTFavorites::DropMode::Below, {"b", "c", "a", "d"}},
        {"a.url", "c.url", VTFavorites::DropMode::Above, {"b", "a", "c", "d"}},
        {"a.url", "c.url", VTFavorites::DropMode::On, {"b", "c", "a", "d"}},
        {"d.url", "b.url", VTFavorites::DropMode::On, {"a", "d", "b", "c"}},
        {"d.url", "a.url", VTFavorites::DropMode::Above, {"d", "a", "b", "c"}},
    };
    url("a.url", "http://a/");
    url("b.url", "http://b/");
    url("c.url", "http://c/");
    url("d.url", "http://d/");
    for (const auto& c : cases) {
        make();
        ASSERT_TRUE(favorites->Drop(child(top(), c.dragged), child(top(), c.target), c.mode, false)) << c.dragged;
        EXPECT_EQ(namesOf(top()), c.order) << c.dragged << " " << c.target;
        // The order was saved and holds after a restart; no file moved.
        favorites.reset();
        make();
        EXPECT_EQ(namesOf(top()), c.order);
        EXPECT_EQ(QDir(root).entryList(QDir::Files).size(), 4);
        EraseSettingsSection("Favorites\\");
    }
    make();
    ASSERT_TRUE(favorites->Drop(child(top(), "a.url"), child(top(), "c.url"), VTFavorites::DropMode::Below, false));
    EXPECT_TRUE(ReadSectionValue("Favorites\\", "Order", "").contains(":0000000002:a.url:"));
}

TEST_F(FavoritesTree, DropsIntoOtherFoldersMoveOrCopyAndNeverReplace)
{
    url("page.url", "http://root-page/");
    url("F/page.url", "http://f-page/");
    url("G/Inner/i.url", "http://i/");
    make();
    FavoriteNode* f = child(top(), "F");
    // Ctrl copies: the source stays, the copy gets a free name.
    ASSERT_TRUE(favorites->Drop(child(top(), "page.url"), f, VTFavorites::DropMode::On, true));
    EXPECT_TRUE(QFileInfo::exists(root + "/page.url"));
    EXPECT_EQ(ReadFavoriteShortcut(root + "/F/page (1).url").url, "http://root-page/");
    EXPECT_EQ(ReadFavoriteShortcut(root + "/F/page.url").url, "http://f-page/");
    EXPECT_EQ(namesOf(f), (QStringList{"page (1)", "page"}));

    // A plain drop moves.
    ASSERT_TRUE(favorites->Drop(child(top(), "page.url"), child(f, "page.url"), VTFavorites::DropMode::Below, false));
    EXPECT_FALSE(QFileInfo::exists(root + "/page.url"));
    EXPECT_EQ(ReadFavoriteShortcut(root + "/F/page (2).url").url, "http://root-page/");
    EXPECT_EQ(namesOf(f), (QStringList{"page (1)", "page", "page (2)"}));
    EXPECT_FALSE(child(top(), "page.url"));

    // No folder goes into itself.
    FavoriteNode* g = child(top(), "G");
    FavoriteNode* inner = child(listed(g), "Inner");
    EXPECT_FALSE(favorites->Drop(g, inner, VTFavorites::DropMode::On, false));
    EXPECT_FALSE(favorites->Drop(g, child(listed(inner), "i.url"), VTFavorites::DropMode::Below, false));
    EXPECT_FALSE(favorites->Drop(g, inner, VTFavorites::DropMode::On, true));
    EXPECT_TRUE(QFileInfo::exists(root + "/G/Inner/i.url"));
    EXPECT_FALSE(QFileInfo::exists(root + "/G/Inner/G"));

    // A folder moved into another keeps what it holds.
    ASSERT_TRUE(favorites->Drop(g, f, VTFavorites::DropMode::On, false));
    EXPECT_EQ(ReadFavoriteShortcut(root + "/F/G/Inner/i.url").url, "http://i/");
}

TEST_F(FavoritesTree, DeletingAsksThenMovesToTheTrash)
{
    ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(profile.root() + "/data"));
    QDir().mkpath(profile.root() + "/data");
    url("a.url", "http://a/");
    url("Folder/x.url", "http://x/");
    make();
    prompts.answers = {false};
    EXPECT_FALSE(favorites->Delete(child(top(), "a.url")));
    EXPECT_TRUE(QFileInfo::exists(root + "/a.url"));
    prompts.answers = {true, true};
    EXPECT_TRUE(favorites->Delete(child(top(), "a.url")));
    EXPECT_TRUE(favorites->Delete(child(top(), "Folder")));
    EXPECT_FALSE(QFileInfo::exists(root + "/a.url"));
    EXPECT_FALSE(QFileInfo::exists(root + "/Folder"));
    EXPECT_TRUE(top()->children.empty());
    EXPECT_TRUE(QFileInfo::exists(profile.root() + "/data/Trash/files/Folder/x.url"));
}

TEST_F(FavoritesTree, ExportedTreeImportedBackIsTheSame)
{
    url("Ünïcödé & more.url", "http://u/?a=1&b=2");
    url("Script.url", "javascript:alert(\"x\")");
    url("Work/Deep/Deeper/d.url", "https://d/");
    url("Work/w.url", "https://w/");
    folder("Empty");
    make();
    const QString file = profile.root() + "/bookmarks.html";
    ASSERT_TRUE(favorites->ExportBookmarkFile(file));
    const BookmarkItem before = favorites->BookmarksOfFolder();
    favorites.reset();
    CloseSettings();

    // Another profile imports the file.
    TempProfile other;
    root = other.folder() + "Favorites";
    QDir().mkpath(root);
    OpenSettings(other.settingsFile());
    make();
    ASSERT_TRUE(favorites->ImportBookmarkFile(file));
    EXPECT_EQ(favorites->BookmarksOfFolder(), before);
    EXPECT_EQ(namesOf(top()), (QStringList{"Empty", "Work", "Script", "Ünïcödé & more"}));
    // The same file again adds nothing: the same favorite is not imported twice.
    int added = -1;
    ASSERT_TRUE(favorites->ImportBookmarks(ParseBookmarkHtml(ReadFileBytes(file)).root, root, &added));
    EXPECT_EQ(added, 0);
    EXPECT_EQ(favorites->BookmarksOfFolder(), before);
}

TEST_F(FavoritesTree, ImportedNamesKeepTheirTitlesAndNeverReplaceAFavorite)
{
    url("Same.url", "http://mine/");
    make();
    const BookmarkItem imported{QString(), QString(), true, {
        BookmarkItem{"Same", "http://theirs/", false, {}},
        BookmarkItem{"What? A: title/with\\bad|chars...", "http://bad/", false, {}},
        BookmarkItem{"", "https://host.example/path", false, {}},
        BookmarkItem{"../../escape", "http://escape/", false, {}},
        BookmarkItem{".hidden", "http://hidden/", false, {}},
        BookmarkItem{"Folder/..", QString(), true, {BookmarkItem{"in", "http://in/", false, {}}}},
    }};
    int added = 0;
    ASSERT_TRUE(favorites->ImportBookmarks(imported, root, &added));
    EXPECT_EQ(added, 6);
    EXPECT_EQ(ReadFavoriteShortcut(root + "/Same.url").url, "http://mine/");
    EXPECT_EQ(ReadFavoriteShortcut(root + "/Same (1).url").url, "http://theirs/");
    EXPECT_TRUE(QFileInfo::exists(root + QString::fromUtf16(u"/What? A: title\u2215with\\bad|chars....url")));
    EXPECT_TRUE(QFileInfo::exists(root + "/host.example.url"));
    EXPECT_TRUE(QFileInfo::exists(root + QString::fromUtf16(u"/\u2024.\u2215..\u2215escape.url")));
    EXPECT_TRUE(QFileInfo::exists(root + QString::fromUtf16(u"/\u2024hidden.url")));
    EXPECT_TRUE(QFileInfo::exists(root + QString::fromUtf16(u"/Folder\u2215../in.url")));
    EXPECT_EQ(QDir(profile.folder()).entryList(QDir::Files).filter(".url").size(), 0);
    // Nothing was made outside the Favorites folder, and nothing is hidden.
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
              QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size());
}

namespace {
// A bookmark file of `count` favorites, `inFolder` of them in a folder, with titles that other
// systems' file names refuse.
struct BigBookmarkFile {
    QByteArray html;
    QStringList titles;  // every title as the file has it, in the order of the file
};
BigBookmarkFile bigBookmarkFile(int count, int inFolder)
{
    const QStringList shapes = {
        "News / Sports %1", "What? A: \"quoted\" <tag> *star* | pipe %1", "Trailing dots %1...",
        QString::fromUtf16(u"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645 %1"),
        QString::fromUtf16(u"\U0001F468\u200D\U0001F469\u200D\U0001F467 family %1"),
        QString::fromUtf16(u"nul\0inside %1", 13), "Same title", "\u65e5\u672c\u8a9e %1"};
    BigBookmarkFile file;
    file.html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    auto add = [&](int i) {
        const QString& shape = shapes[i % shapes.size()];
        const QString title = shape.contains("%1") ? shape.arg(i) : shape;
        file.titles << title;
        QString escaped = title;
        escaped.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
        file.html += "<DT><A HREF=\"http://host" + QByteArray::number(i % 97) + ".example/" + QByteArray::number(i) + "\">"
                     + escaped.toUtf8() + "</A>\n";
    };
    for (int i = 0; i < count - inFolder; ++i)
        add(i);
    file.html += "<DT><H3>Folder</H3>\n<DL><p>\n";
    for (int i = count - inFolder; i < count; ++i)
        add(i);
    file.html += "</DL><p>\n</DL><p>\n";
    return file;
}

void collectTitles(const BookmarkItem& folder, QStringList* titles)
{
    for (const BookmarkItem& item : folder.children) {
        if (item.folder)
            collectTitles(item, titles);
        else
            titles->append(item.title);
    }
}

QProgressDialog* importProgress()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->objectName() == "dlgImportProgress")
            return dialog;
    return nullptr;
}
}  // namespace

TEST_F(FavoritesTree, ALargeImportShowsProgressKeepsTheWindowAnsweringAndKeepsEveryTitle)
{
    url("Mine.url", "http://mine/");
    make();
    constexpr int kCount = 10000;
    const BigBookmarkFile big = bigBookmarkFile(kCount, 2000);
    const QString file = profile.root() + "/big.html";
    WriteFileBytes(file, big.html);

    // A ping: a zero timer, whose longest wait between two firings is how long the window did
    // not answer.
    QElapsedTimer sincePing;
    qint64 longestWait = 0;
    QTimer ping;
    ping.setInterval(0);
    QObject::connect(&ping, &QTimer::timeout, [&] {
        if (sincePing.isValid())
            longestWait = std::max(longestWait, sincePing.elapsed());
        sincePing.restart();
    });
    int progressSeen = 0;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QProgressDialog* dialog = importProgress(); dialog && dialog->isVisible() && dialog->maximum() > kCount / 2)
            progressSeen = std::max(progressSeen, dialog->value());
    });
    ping.start();
    watch.start();
    ASSERT_TRUE(favorites->ImportBookmarkFile(file));
    ping.stop();
    watch.stop();
    EXPECT_GT(progressSeen, 0);
    RecordProperty("longestWaitMs", int(longestWait));
    EXPECT_LE(longestWait, 200);
    EXPECT_EQ(importProgress(), nullptr);
    ASSERT_EQ(prompts.notices.size(), 1);
    EXPECT_EQ(prompts.notices.front(), "10000 favorite(s) were imported.");

    // Byte for byte as the file has them, but for "/" (the look-alike) and NUL (gone).
    QStringList expected{"Mine"};
    for (QString title : big.titles)
        expected << title.replace('/', QChar(0x2215)).remove(QChar());
    // The repeated title got numbers; they are the one change.
    QStringList shown;
    collectTitles(favorites->BookmarksOfFolder(), &shown);
    ASSERT_EQ(shown.size(), expected.size());
    QStringList renamed;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown[i] != expected[i])
            renamed << shown[i];
    // One in eight has the repeated title: 1,000 of them beside the folder and 250 in it.
    EXPECT_EQ(renamed.size(), 999 + 249);
    for (const QString& name : renamed)
        EXPECT_TRUE(QRegularExpression("^Same title \\(\\d+\\)$").match(name).hasMatch()) << name.toStdString();
    // What was there stays first.
    EXPECT_EQ(top()->child(0)->name, "Mine");
}

TEST_F(FavoritesTree, CancellingAnImportLeavesNothingOfIt)
{
    url("Mine.url", "http://mine/");
    make();
    model().saveOrder(top());
    const QString orderBefore = ReadSectionValue("Favorites\\", "Order", QString());
    const QString file = profile.root() + "/big.html";
    WriteFileBytes(file, bigBookmarkFile(10000, 5000).html);
    QTimer watch;
    watch.setInterval(5);
    bool clicked = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QProgressDialog* dialog = importProgress();
        if (clicked || !dialog || dialog->value() < 300)
            return;
        clicked = true;
        QPushButton* cancel = dialog->findChild<QPushButton*>();
        ASSERT_TRUE(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    watch.start();
    EXPECT_FALSE(favorites->ImportBookmarkFile(file));
    watch.stop();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Mine.url"});
    EXPECT_EQ(ReadSectionValue("Favorites\\", "Order", QString()), orderBefore);
    EXPECT_TRUE(prompts.notices.isEmpty());
    EXPECT_EQ(namesOf(top()), QStringList{"Mine"});
}

TEST_F(FavoritesTree, ImportedEntriesFollowTheFavoritesThatWereThere)
{
    url("b.url", "http://b/");
    url("a.url", "http://a/");
    url("Sub/x.url", "http://x/");
    url("Sub/w.url", "http://w/");
    make();
    // The user put b first, then the folder, then a.
    ASSERT_TRUE(favorites->Drop(child(top(), "b.url"), child(top(), "Sub"), VTFavorites::DropMode::Above, false));
    ASSERT_EQ(namesOf(top()), (QStringList{"b", "Sub", "a"})) << namesOf(top()).join(",").toStdString();
    const QString file = profile.root() + "/some.html";
    WriteFileBytes(file, "<DL><DT><A HREF=\"http://zed/\">Zed</A><DT><A HREF=\"place:sort=8\">Most Visited</A>"
                         "<DT><H3>Sub</H3><DL><DT><A HREF=\"http://a1/\">a1</A><DT><A HREF=\"http://a0/\">a0</A></DL>"
                         "<DT><A HREF=\"http://alpha/\">Alpha</A><DT><A HREF=\"place:type=6\">Tags</A></DL>");
    ASSERT_TRUE(favorites->ImportBookmarkFile(file));
    EXPECT_EQ(prompts.notices.back(),
              "4 favorite(s) were imported. 2 saved search(es) of the other browser were left out.");
    EXPECT_EQ(namesOf(top()), (QStringList{"b", "Sub", "a", "Zed", "Alpha"}));
    // A folder without a saved order: what was there first, in the name order, though the
    // imported names come before them by name.
    EXPECT_EQ(namesOf(listed(child(top(), "Sub"))), (QStringList{"w", "x", "a1", "a0"}));
    // The same after a restart.
    favorites.reset();
    make();
    EXPECT_EQ(namesOf(top()), (QStringList{"b", "Sub", "a", "Zed", "Alpha"}));
    EXPECT_EQ(namesOf(listed(child(top(), "Sub"))), (QStringList{"w", "x", "a1", "a0"}));
}

TEST_F(FavoritesTree, HostileEntriesAreListedAndNothingLoops)
{
    WriteFileBytes(root + "/empty.url", "");
    WriteFileBytes(root + "/binary.url", QByteArray("\x00\x01\xff", 3));
    WriteFileBytes(root + "/big.url", shortcut("http://big/") + QByteArray(10 * 1024 * 1024, 'x'));
    WriteFileBytes(root + "/nourl.url", "[InternetShortcut]\r\n");
    url("script.url", "javascript:alert(1)");
    url("Loop/inside.url", "http://inside/");
    ASSERT_EQ(::symlink(QFile::encodeName(root).constData(), QFile::encodeName(root + "/Loop/back").constData()), 0);
    make();
    EXPECT_EQ(namesOf(top()), (QStringList{"Loop", "big", "binary", "empty", "nourl", "script"}));
    for (const char* bad : {"big.url", "binary.url", "empty.url", "nourl.url"})
        EXPECT_FALSE(model().resolve(child(top(), bad))) << bad;
    // A script favorite shows its address as it is.
    EXPECT_EQ(model().data(model().indexOf(child(top(), "script.url")), Qt::ToolTipRole).toString(),
              "javascript:alert(1)");
    // The link back up can be opened, and the export walks each folder once.
    FavoriteNode* back = child(listed(child(top(), "Loop")), "back");
    ASSERT_TRUE(back);
    EXPECT_TRUE(listed(back)->loaded);
    const BookmarkItem all = favorites->BookmarksOfFolder();
    ASSERT_EQ(all.children.size(), 2u);  // the folder and the one readable favorite
    EXPECT_EQ(all.children[1].url, "javascript:alert(1)");
}

TEST_F(FavoritesTree, AFolderOfAHundredThousandEntriesIsListed)
{
    QDir().mkpath(root + "/Huge");
    for (int i = 0; i < 100000; ++i) {
        QFile file(root + QString("/Huge/%1.url").arg(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    make();
    FavoriteNode* huge = listed(child(top(), "Huge"));
    ASSERT_EQ(huge->childCount(), 100000);
    // The desktop's name order counts numbers by value.
    EXPECT_EQ(huge->child(0)->name, "0");
    EXPECT_EQ(huge->child(99999)->name, "99999");
    EXPECT_EQ(huge->child(10)->name, "10");
}

TEST_F(FavoritesTree, OtherProgramsChangesShowWithoutARestart)
{
    url("Links/one.url", "http://one/");
    url("Sub/x.url", "http://x/");
    make();
    FavoriteNode* sub = listed(child(top(), "Sub"));
    favorites->tree()->expand(model().indexOf(sub));
    spinUntil([&] { return favorites->monitor().watched().size() == 3; });
    EXPECT_EQ(favorites->monitor().watched().size(), 3);

    // As `touch new.url` from a shell.
    QFile(root + "/new.url").open(QIODevice::WriteOnly);
    url("Links/two.url", "http://two/");
    url("Sub/y.url", "http://y/");
    ASSERT_TRUE(spinUntil([&] { return child(top(), "new.url") != nullptr; }));
    ASSERT_TRUE(spinUntil([&] { return child(sub, "y.url") != nullptr; }));
    // What was open stays open.
    EXPECT_TRUE(favorites->tree()->isExpanded(model().indexOf(sub)));
    ASSERT_TRUE(spinUntil([&] {
        for (QAction* a : favorites->tbtLinks()->actions())
            if (a->text() == "two")
                return true;
        return false;
    }));
    emit menu.aboutToShow();
    EXPECT_TRUE(captionsFrom(menu, 3).contains("new"));

    QFile::remove(root + "/new.url");
    ASSERT_TRUE(spinUntil([&] { return child(top(), "new.url") == nullptr; }));
}

TEST_F(FavoritesTree, TheAddDialogChoosesAFolderAndMakesNewOnes)
{
    url("Work/Deep/d.url", "http://d/");
    folder("Other");
    TfrmAddFavorite dialog(root, "Proposed", root + "/Work/Deep", &dialogs);
    EXPECT_EQ(dialog.edtName()->text(), "Proposed");
    EXPECT_EQ(dialog.folderPath(), root + "/Work/Deep");
    dialogs.textAnswers = {"Fresh: one"};
    QPushButton* newFolder = dialog.findChild<QPushButton*>("btnNewFolder");
    ASSERT_TRUE(newFolder);
    newFolder->click();
    EXPECT_TRUE(QFileInfo(root + "/Work/Deep/Fresh one").isDir());
    EXPECT_EQ(dialog.folderPath(), root + "/Work/Deep/Fresh one");
    // A name in use gets the next free one.
    dialog.tvFolders()->setCurrentItem(dialog.tvFolders()->topLevelItem(0));
    EXPECT_TRUE(dialog.createFolder("Other"));
    EXPECT_EQ(dialog.folderPath(), root + "/Other (1)");
}

TEST_F(FavoritesTree, TheOrganizeDialogWorksOnTheSameTree)
{
    ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(profile.root() + "/data"));
    QDir().mkpath(profile.root() + "/data");
    url("a.url", "http://a/");
    url("Links/l.url", "http://l/");
    make();
    TfrmOrganizeFavorites whole(*favorites, top());
    EXPECT_EQ(whole.tree()->model(), &model());
    TfrmOrganizeFavorites links(*favorites, favorites->linksNode());
    EXPECT_EQ(links.tree()->model()->rowCount(links.tree()->rootIndex()), 1);

    whole.tree()->focusNode(child(top(), "a.url"));
    prompts.answers = {true};
    whole.findChild<QPushButton*>("btnDelete")->click();
    EXPECT_FALSE(QFileInfo::exists(root + "/a.url"));
    EXPECT_FALSE(child(top(), "a.url"));
    whole.findChild<QPushButton*>("btnCreateFolder")->click();
    EXPECT_TRUE(QFileInfo(root + "/New Folder").isDir());
}

TEST_F(FavoritesTree, AClickOpensAFavoriteOnceAndToggleAFolder)
{
    url("a.url", "http://a/");
    url("F/x.url", "http://x/");
    make();
    QWidget* panel = favorites->panel();
    panel->resize(300, 400);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    VTFavorites* tree = favorites->tree();
    int opened = 0;
    QObject::connect(tree, &VTFavorites::openRequested, [&](FavoriteNode* node) {
        EXPECT_EQ(node->fileName, "a.url");
        ++opened;
    });
    FavoriteNode* f = child(top(), "F");
    const QPoint folderAt = tree->visualRect(model().indexOf(f)).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, folderAt);
    EXPECT_TRUE(f->loaded);
    EXPECT_TRUE(tree->isExpanded(model().indexOf(f)));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, folderAt);
    EXPECT_FALSE(tree->isExpanded(model().indexOf(f)));
    EXPECT_EQ(opened, 0);

    const QPoint favorite = tree->visualRect(model().indexOf(child(top(), "a.url"))).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, favorite);
    EXPECT_EQ(opened, 1);
    // A double click as the mouse makes it: a click, then the double-click press and a release.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, favorite);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(favorite), tree->viewport()->mapToGlobal(QPointF(favorite)),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &doubleClick);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, favorite);
    EXPECT_EQ(opened, 2);
    // After a drop the drop's own release is no click.
    tree->suppressNextClick();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, favorite);
    EXPECT_EQ(opened, 2);
    panel->hide();
}
