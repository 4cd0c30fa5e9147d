// The pictures a user reads: the status bar's connection, security and sound pictures, and the
// page's own icon in its window's title bar.
#include "support/MainWindowFixture.h"

#include "app/Icons.h"
#include "mainwindow/StatusBar.h"
#include "pages/PageImages.h"
#include "pages/TfrmPage.h"

#include <QLabel>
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
}  // namespace

class Pictures : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
        m_themeName = QIcon::themeName();
        m_themePaths = QIcon::themeSearchPaths();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        QIcon::setThemeSearchPaths(m_themePaths);
        QIcon::setThemeName(m_themeName);
    }
    QList<std::pair<const char*, QLabel*>> statusPictures()
    {
        StatusBar* s = window->tbtStatus();
        return {{"ImgOnline", s->ImgOnline}, {"ImgOffline", s->ImgOffline}, {"ImgSecure", s->ImgSecure},
                {"ImgUnSecure", s->ImgUnSecure}, {"ImgVolume", s->ImgVolume}, {"ImgMute", s->ImgMute}};
    }

private:
    QString m_themeName;
    QStringList m_themePaths;
};

TEST_F(Pictures, StatusBarPicturesHaveAShapePerStateWithoutATheme)
{
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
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
