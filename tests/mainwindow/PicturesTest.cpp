// The pictures a user reads: the commands', the favorites' and the groups', the status bar's
// connection, security and sound pictures, and the page's own icon in its window's title bar.
#include "support/MainWindowFixture.h"
#include "support/FileBytes.h"

#include "app/CommandTable.h"
#include "app/Icons.h"
#include "finding/Favorites.h"
#include "finding/FavoritesModel.h"
#include "mainwindow/MenuBar.h"
#include "mainwindow/StatusBar.h"
#include "pages/PageImages.h"
#include "pages/TfrmPage.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyle>

namespace {
QImage imageOf(const QLabel* label)
{
    return label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}
QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}
// The shape of a picture, without its colours.
QImage shapeOf(const QImage& image)
{
    return image.convertToFormat(QImage::Format_Alpha8);
}
// The round badge with a letter that stands in for a picture found nowhere: a full disc.
bool IsLetterBadge(const QIcon& icon)
{
    QImage disc(16, 16, QImage::Format_ARGB32);
    disc.fill(Qt::transparent);
    QPainter p(&disc);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.end();
    return shapeOf(imageOf(icon)) == shapeOf(disc);
}
// The commands that sit on the standard buttons and the search bar without a picture before.
const char* const kOnceBare[] = {"actEncoding", "actAllowFlash", "actBlock", "actSearchSite"};
}  // namespace

class Pictures : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
        m_themeName = QIcon::themeName();
        m_fallbackName = QIcon::fallbackThemeName();
        m_themePaths = QIcon::themeSearchPaths();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        QIcon::setThemeSearchPaths(m_themePaths);
        QIcon::setThemeName(m_themeName);
        QIcon::setFallbackThemeName(m_fallbackName);
    }
    void noTheme()
    {
        QIcon::setThemeName(QStringLiteral("no-such-theme"));
        QIcon::setFallbackThemeName(QStringLiteral("no-such-theme"));
    }
    // A favorite and a folder in the Favorites folder, and a group of one link.
    void writeFavoritesAndAGroup()
    {
        const QString root = profile.folder() + "Favorites";
        QDir().mkpath(root + "/Sub");
        WriteFileBytes(root + "/a.url", "[InternetShortcut]\r\nURL=http://a.test/\r\n");
        WriteFileBytes(profile.file("groups.dat"), "[Work]\r\nNAME1=Mail\r\nLINK1=http://127.0.0.1/mail\r\n\r\n");
    }
    QIcon favoritesPicture(const QString& fileName)
    {
        FavoritesModel& model = window->favorites().model();
        FavoriteNode* node = model.findChild(model.root(), fileName);
        EXPECT_TRUE(node) << fileName.toStdString();
        return node ? model.data(model.indexOf(node), Qt::DecorationRole).value<QIcon>() : QIcon();
    }
    QIcon menuPicture(const char* menu, const QString& caption)
    {
        QMenu* m = window->tbtMainMenu()->menu(menu);
        EXPECT_TRUE(m) << menu;
        if (!m)
            return QIcon();
        emit m->aboutToShow();
        for (QAction* a : m->actions())
            if (a->text() == caption)
                return a->icon();
        ADD_FAILURE() << caption.toStdString() << " is not in " << menu;
        return QIcon();
    }
    // The pictures of the favorites, the folders and the groups, none of them a letter badge.
    void expectFavoritesAndGroupsPictured()
    {
        const QList<std::pair<const char*, QIcon>> shown = {
            {"favorite in the tree", favoritesPicture("a.url")},
            {"folder in the tree", favoritesPicture("Sub")},
            {"favorite in the menu", menuPicture("mFavorites", "a")},
            {"folder in the menu", menuPicture("mFavorites", "Sub")},
            {"group in the menu", menuPicture("mGroups", "Work")},
        };
        for (const auto& [what, icon] : shown) {
            EXPECT_FALSE(icon.isNull()) << what;
            EXPECT_FALSE(IsLetterBadge(icon)) << what;
        }
    }
    QList<std::pair<const char*, QLabel*>> statusPictures()
    {
        StatusBar* s = window->tbtStatus();
        return {{"ImgOnline", s->ImgOnline}, {"ImgOffline", s->ImgOffline}, {"ImgSecure", s->ImgSecure},
                {"ImgUnSecure", s->ImgUnSecure}, {"ImgVolume", s->ImgVolume}, {"ImgMute", s->ImgMute}};
    }

private:
    QString m_themeName;
    QString m_fallbackName;
    QStringList m_themePaths;
};

TEST_F(Pictures, CommandsFavoritesAndGroupsShowTheDesktopThemesPictures)
{
    if (!QFileInfo(QStringLiteral("/usr/share/icons/Adwaita/index.theme")).isFile())
        GTEST_SKIP() << "the Adwaita icon theme is not installed";
    // The badge is what a name found nowhere gets.
    ASSERT_TRUE(IsLetterBadge(CommandIcon(QStringLiteral("no-such-picture"))));
    writeFavoritesAndAGroup();
    start();
    window->commands().runUpdates();
    for (QAction* command : window->commands().actions())
        if (!command->icon().isNull())
            EXPECT_FALSE(IsLetterBadge(command->icon())) << command->objectName().toStdString();
    for (const char* name : kOnceBare)
        EXPECT_FALSE(window->commands().action(QString::fromLatin1(name))->icon().isNull()) << name;
    expectFavoritesAndGroupsPictured();
    // Where the theme has the picture, it is the theme's.
    EXPECT_EQ(imageOf(favoritesPicture("Sub")), imageOf(QIcon::fromTheme(QStringLiteral("folder"))));
    EXPECT_EQ(imageOf(favoritesPicture("a.url")), imageOf(QIcon::fromTheme(QStringLiteral("text-html"))));
    EXPECT_EQ(imageOf(window->commands().action("actCopy")->icon()), imageOf(QIcon::fromTheme(QStringLiteral("edit-copy"))));
}

TEST_F(Pictures, WithoutAThemeFavoritesFoldersGroupsAndTheBarsButtonsAreDrawn)
{
    noTheme();
    writeFavoritesAndAGroup();
    start();
    for (const char* name : kOnceBare) {
        const QIcon icon = window->commands().action(QString::fromLatin1(name))->icon();
        EXPECT_FALSE(icon.isNull()) << name;
        EXPECT_FALSE(IsLetterBadge(icon)) << name;
    }
    expectFavoritesAndGroupsPictured();
}

TEST_F(Pictures, StatusBarPicturesHaveAShapePerStateWithoutATheme)
{
    noTheme();
    start();
    const auto pictures = statusPictures();
    for (const auto& [name, label] : pictures)
        ASSERT_FALSE(label->pixmap().isNull()) << name;
    // Each picture has a shape of its own, so that the states read without their colours (a set
    // of coloured dots would all have the one round shape).
    for (int i = 0; i < pictures.size(); ++i)
        for (int j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(shapeOf(imageOf(pictures.at(i).second)), shapeOf(imageOf(pictures.at(j).second)))
                << pictures.at(i).first << " and " << pictures.at(j).first;
}

TEST_F(Pictures, StatusBarTakesTheDesktopThemesIcons)
{
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    const char* const names[] = {"network-transmit-receive", "network-offline", "security-high",
                                 "security-low", "audio-volume-high", "audio-volume-muted"};
    for (const char* name : names)
        if (QIcon::fromTheme(QString::fromLatin1(name)).isNull())
            GTEST_SKIP() << "the Adwaita icon theme lacks " << name;
    start();
    const auto pictures = statusPictures();
    for (int i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(imageOf(pictures.at(i).second), imageOf(QIcon::fromTheme(QString::fromLatin1(names[i]))))
            << pictures.at(i).first;
}

TEST_F(Pictures, PageWindowShowsThePagesOwnIcon)
{
    start();
    window->pages().OpenText(QStringLiteral("http://127.0.0.1/a"));
    TfrmPage* page = window->pages().activePage();
    ASSERT_TRUE(page);
    auto* engine = static_cast<ScriptedEngine*>(page->WB());

    // Until the page's icon arrives: a document, neither the toolkit's logo nor the program's.
    const QImage document = imageOf(PageDocumentIcon());
    EXPECT_EQ(imageOf(page->windowIcon()), document);
    EXPECT_NE(document, imageOf(page->style()->standardIcon(QStyle::SP_TitleBarMenuButton)));
    EXPECT_NE(document, imageOf(ProgramIcon()));

    QPixmap favicon(16, 16);
    favicon.fill(Qt::transparent);
    {
        QPainter p(&favicon);
        p.fillRect(2, 2, 12, 12, QColor(200, 30, 140));
    }
    engine->emitIcon(QIcon(favicon));
    EXPECT_EQ(imageOf(page->windowIcon()), imageOf(QIcon(favicon)));

    // A page without an icon of its own goes back to the document.
    engine->emitIcon(QIcon());
    EXPECT_EQ(imageOf(page->windowIcon()), document);
}
