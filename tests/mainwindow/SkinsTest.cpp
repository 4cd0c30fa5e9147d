// The skins of the main window, judged by what the widgets show: the palettes their colours are
// read from, the commands' pictures, and the docks' backgrounds as painted. Setting
// ORVEX_SKIN_SHOTS to a folder saves a picture of the window in each shipped skin there.
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"

#include "app/AccessKeys.h"
#include "app/CommandTable.h"
#include "finding/AddressBar.h"
#include "finding/Favorites.h"
#include "mainwindow/MenuBar.h"
#include "mainwindow/SkinStyle.h"
#include "mainwindow/SkinThemes.h"
#include "mainwindow/Skins.h"
#include "mainwindow/StatusBar.h"
#include "mainwindow/Toolbars.h"
#include "platform/SafeFile.h"
#include "platform/SkinFile.h"
#include "platform/WindowColours.h"
#include "support/Waits.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

namespace {
const QStringList kBuiltIn{"Nexos", "Office XP", "Monai XP", "Tristan", "Office Adaptive"};

QString Shipped(const QString& name)
{
    return QStringLiteral(ORVEX_SKINS_FOLDER "/%1.skn").arg(name);
}

bool Near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string Describe(const QColor& c)
{
    return c.name().toStdString();
}
}  // namespace

class Skinning : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
        QDir().mkpath(programSkins());
        SetFileProblemHandler([this](const QString& path, const QString& message) { reports << path + ": " + message; });
        ResetFileProblemReports();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        SetFileProblemHandler({});
        ResetFileProblemReports();
    }

    QString programSkins() const { return ctx.programFolder + "Skins/"; }
    void installShippedSkins()
    {
        WriteFileBytes(ctx.programFolder + "default.skn", ReadFileBytes(Shipped("default")));
        for (const char* name : {"Ocean", "Ember"})
            WriteFileBytes(programSkins() + name + ".skn", ReadFileBytes(Shipped(name)));
    }

    QMenu* skinsMenu() const { return window->tbtMainMenu()->menu("mSkins"); }
    // The captions after the fixed items, as the menu shows them once opened.
    QStringList fileSkinsListed() const
    {
        emit skinsMenu()->aboutToShow();
        QStringList names;
        const QList<QAction*> items = skinsMenu()->actions();
        for (qsizetype i = 7; i < items.size(); ++i)
            names << items[i]->text();
        return names;
    }
    QAction* item(const QString& caption) const
    {
        emit skinsMenu()->aboutToShow();
        for (QAction* a : skinsMenu()->actions())
            if (CommandCaption(*a) == caption)
                return a;
        return nullptr;
    }
    void choose(const QString& caption)
    {
        QAction* a = item(caption);
        ASSERT_TRUE(a) << caption.toStdString();
        a->trigger();
        window->commands().runUpdates();
    }
    QStringList checkedSkins() const
    {
        QStringList checked;
        for (QAction* a : skinsMenu()->actions())
            if (a->isChecked())
                checked << CommandCaption(*a);
        return checked;
    }

    // What the user reads the look from.
    struct Look {
        QColor barFace, barButton, barText, addressLabel, statusText, gauge;
        QString skin, theme;
        bool operator==(const Look&) const = default;
    };
    Look look() const
    {
        Look l;
        l.barFace = window->tbtButtons()->palette().color(QPalette::Window);
        l.barButton = window->tbtButtons()->palette().color(QPalette::Button);
        l.barText = window->tbtButtons()->palette().color(QPalette::ButtonText);
        l.addressLabel = window->tbtAddressBar()->lblAddress->palette().color(QPalette::WindowText);
        l.statusText = window->tbtStatus()->fpStatusText->palette().color(QPalette::WindowText);
        l.gauge = window->tbtStatus()->WBGauge->palette().color(QPalette::Highlight);
        l.skin = window->skins().currentSkin();
        l.theme = window->skins().currentTheme();
        return l;
    }

    void saveShot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("ORVEX_SKIN_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        // Files are named without the spaces of the captions: "Office XP" is OfficeXP.png.
        const QString file = folder + "/" + QString(name).remove(QLatin1Char(' ')) + ".png";
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }

    QStringList reports;
};

TEST_F(Skinning, EachBuiltInSkinBringsItsThemesColoursAndIsTheOneChecked)
{
    start();
    window->resize(900, 500);
    QList<Look> looks;
    for (const QString& caption : kBuiltIn) {
        choose(caption);
        looks << look();
        EXPECT_EQ(ReadSetting("Skin"), caption);
        EXPECT_EQ(checkedSkins(), QStringList{caption});
        // The bars' texts are the theme's button text (the skin text colour is a system colour).
        EXPECT_EQ(looks.last().barText, QApplication::palette().color(QPalette::ButtonText)) << caption.toStdString();
        EXPECT_EQ(looks.last().addressLabel, looks.last().barText) << caption.toStdString();
        EXPECT_TRUE(qobject_cast<SkinStyle*>(QApplication::style())) << caption.toStdString();
    }
    QSet<QRgb> faces;
    for (const Look& l : looks)
        faces.insert(l.barFace.rgb());
    EXPECT_EQ(faces.size(), kBuiltIn.size()) << "every theme has bars of its own colour";
    EXPECT_EQ(looks[0].theme, "Nexos");
    EXPECT_EQ(looks[1].theme, "OfficeXP");
    EXPECT_EQ(looks[2].theme, "MonaiXP");
    EXPECT_EQ(looks[4].theme, "Office11Adaptive");
    // Tristan is the dark one: dark bars, light texts.
    const Look& dark = looks[3];
    EXPECT_EQ(dark.theme, "Tristan2");
    EXPECT_LT(dark.barFace.lightness(), 80) << Describe(dark.barFace);
    EXPECT_GT(dark.barText.lightness(), 180) << Describe(dark.barText);
    EXPECT_GT(dark.statusText.lightness(), 180);

    // Stripes draws with Monai XP's theme.
    choose("Stripes");
    EXPECT_EQ(look().theme, "MonaiXP");
    EXPECT_EQ(look().barFace, looks[2].barFace);
    EXPECT_EQ(checkedSkins(), QStringList{"Stripes"});
}

struct SettingCase {
    const char* stored;
    const char* skin;   // what the window starts with and writes back
    const char* theme;
};

TEST_F(Skinning, StoredSkinNamesAreReadAsTheirSkinOrFallBackToMonaiXP)
{
    // A valid skin outside the Skins folder, which a name with a path could reach.
    SkinFile outside;
    outside.theme = "Tristan2";
    WriteFileBytes(ctx.programFolder + "outside.skn", WriteSkinFile(outside));
    // File skins whose theme is none: the theme in use stays, at start the default one.
    SkinFile plain;
    WriteFileBytes(programSkins() + "Plain.skn", WriteSkinFile(plain));
    plain.theme = "Aurora";
    WriteFileBytes(programSkins() + "Aurora.skn", WriteSkinFile(plain));
    const SettingCase cases[] = {
        {"Default", "Nexos", "Nexos"},     {"Disable", "Nexos", "Nexos"},          {"Tristan", "Tristan", "Tristan2"},
        {"Blue", "Monai XP", "MonaiXP"},   {"../outside", "Monai XP", "MonaiXP"},  {"nexos", "Monai XP", "MonaiXP"},
        {"Plain", "Plain", "Nexos"},       {"Aurora", "Aurora", "Nexos"},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.stored);
        window.reset();
        CloseSettings();
        writeSettingsFile(QByteArray("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nSkin=") + c.stored +
                          "\r\n\r\n");
        start();
        EXPECT_EQ(window->skins().currentSkin(), c.skin);
        EXPECT_EQ(window->skins().currentTheme(), c.theme);
        EXPECT_EQ(ReadSetting("Skin"), c.skin);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), ThemeByName(c.theme)->palette.color(QPalette::Window));
    }
}

TEST_F(Skinning, ShippedSkinsShowTheirPicturesAndColoursAndNexosGivesTheDesignBack)
{
    installShippedSkins();
    start();
    window->resize(1000, 560);
    QCoreApplication::processEvents();
    EXPECT_EQ(fileSkinsListed(), (QStringList{"Ember", "Ocean"}));
    QAction* back = window->commands().action("actBack");
    const qint64 designBack = back->icon().cacheKey();
    const Look nexos = look();
    saveShot("Nexos");

    for (const QString& name : {QStringLiteral("Ocean"), QStringLiteral("Ember")}) {
        SCOPED_TRACE(name.toStdString());
        const SkinFileResult file = ReadSkinFile(Shipped(name));
        ASSERT_TRUE(file.skin) << file.error.toStdString();
        choose(name);
        const Look l = look();
        EXPECT_EQ(l.skin, name);
        EXPECT_EQ(ReadSetting("Skin"), name);
        EXPECT_EQ(checkedSkins(), QStringList{name});
        EXPECT_EQ(l.theme, file.skin->theme);
        const QColor text = WindowColour::Resolve(file.skin->textColour, QApplication::palette());
        EXPECT_EQ(l.barText, text) << Describe(l.barText);
        EXPECT_EQ(l.addressLabel, text);
        EXPECT_EQ(l.statusText, text);
        EXPECT_EQ(window->tbtStatus()->fpStopperText->palette().color(QPalette::WindowText), text);
        EXPECT_EQ(l.gauge, WindowColour::Resolve(file.skin->gaugeColour, QApplication::palette()));
        EXPECT_NE(l.barFace, nexos.barFace);

        // The Back command's pictures are the skin's, on the button and in the menus.
        const QImage large = file.skin->list(SkinList::LButtons).images.at(0).second;
        ASSERT_EQ(file.skin->list(SkinList::LButtons).images.at(0).first, "actBack");
        EXPECT_EQ(back->icon().pixmap(24, 24).toImage().pixelColor(12, 12), large.pixelColor(12, 12));
        EXPECT_EQ(window->tbtButtons()->button(0)->icon().cacheKey(), back->icon().cacheKey());

        // The top dock's picture lies across its bars as one picture, and is what the bars show.
        const SkinDocks* docks = window->findChild<SkinDocks*>();
        ASSERT_TRUE(docks);
        QRect dock;
        QList<QToolBar*> topBars;
        for (QToolBar* bar : window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (bar->isVisible() && window->toolBarArea(bar) == Qt::TopToolBarArea) {
                dock |= bar->geometry();
                topBars << bar;
            }
        const QImage top = file.skin->top.picture;
        QImage wanted = file.skin->top.stretched
                            ? top.scaled(dock.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            : top;
        for (QToolBar* bar : topBars) {
            QImage painted(bar->size(), QImage::Format_ARGB32_Premultiplied);
            QPainter p(&painted);
            ASSERT_TRUE(docks->paint(&p, bar, bar->rect())) << bar->objectName().toStdString();
            p.end();
            for (const QPoint at : {QPoint(2, 2), QPoint(bar->width() - 3, bar->height() - 3)}) {
                QPoint inDock = bar->mapTo(window.get(), at) - dock.topLeft();
                inDock = QPoint(inDock.x() % wanted.width(), inDock.y() % wanted.height());
                EXPECT_TRUE(Near(painted.pixelColor(at), wanted.pixelColor(inDock)))
                    << bar->objectName().toStdString() << " at " << at.x() << "," << at.y() << ": "
                    << Describe(painted.pixelColor(at)) << " for " << Describe(wanted.pixelColor(inDock));
            }
        }
        // Beside the Back button's picture the standard buttons' bar shows the dock picture.
        const QImage shown = window->tbtButtons()->grab().toImage();
        const QPoint corner = window->tbtButtons()->button(0)->geometry().topLeft() + QPoint(1, 1);
        QImage painted(window->tbtButtons()->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&painted);
        docks->paint(&p, window->tbtButtons(), window->tbtButtons()->rect());
        p.end();
        EXPECT_TRUE(Near(shown.pixelColor(corner), painted.pixelColor(corner)))
            << Describe(shown.pixelColor(corner)) << " shown, " << Describe(painted.pixelColor(corner)) << " painted";
        saveShot(name);
    }

    // Back to the built-in look: the design pictures, no dock picture, the theme's texts.
    choose("Nexos");
    EXPECT_EQ(back->icon().cacheKey(), designBack);
    EXPECT_EQ(look(), nexos);
    EXPECT_FALSE(window->findChild<SkinDocks*>()->paint(nullptr, window->tbtButtons(), QRect(0, 0, 4, 4)));

    // Stripes shows default.skn's pictures behind the bars with Monai XP.
    choose("Stripes");
    const QImage stripes = ReadSkinFile(Shipped("default")).skin->top.picture;
    ASSERT_FALSE(stripes.isNull());
    const QImage shown = window->tbtButtons()->grab().toImage();
    const QPoint corner = window->tbtButtons()->button(0)->geometry().topLeft() + QPoint(1, 1);
    const QPoint inDock = window->tbtButtons()->mapTo(window.get(), corner);
    QRect dock;
    for (QToolBar* bar : window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (bar->isVisible() && window->toolBarArea(bar) == Qt::TopToolBarArea)
            dock |= bar->geometry();
    const QPoint inPicture((inDock.x() - dock.x()) % stripes.width(), (inDock.y() - dock.y()) % stripes.height());
    EXPECT_TRUE(Near(shown.pixelColor(corner), stripes.pixelColor(inPicture)))
        << Describe(shown.pixelColor(corner)) << " for " << Describe(stripes.pixelColor(inPicture));
    saveShot("Stripes");
    for (const QString& caption : {QStringLiteral("Tristan"), QStringLiteral("Office XP"),
                                   QStringLiteral("Office Adaptive"), QStringLiteral("Monai XP")}) {
        choose(caption);
        saveShot(caption);
    }
}

struct DamageCase {
    const char* name;
    std::function<void(const QString& path, const QByteArray& good)> write;
    const char* reason;
};

TEST_F(Skinning, DamagedSkinFileIsRefusedWithAMessageAndTheLookStays)
{
    installShippedSkins();
    const QByteArray good = ReadFileBytes(Shipped("Ocean"));
    ASSERT_GT(good.size(), 1000);
    const DamageCase cases[] = {
        {"Truncated", [](const QString& path, const QByteArray& g) { WriteFileBytes(path, g.left(g.size() / 2)); },
         "ends early"},
        {"WrongHeader",
         [](const QString& path, const QByteArray& g) {
             QByteArray bad = g;
             bad[8] = char(200);
             WriteFileBytes(path, bad);
         },
         "at most 64"},
        {"PictureNotAnImage",
         [](const QString& path, const QByteArray& g) {
             QByteArray bad = g;
             bad.replace(bad.indexOf("\x89PNG"), 4, "JUNK");
             WriteFileBytes(path, bad);
         },
         "not a PNG"},
        {"FiftyMegabytes",
         [](const QString& path, const QByteArray& g) {
             WriteFileBytes(path, g);
             ASSERT_TRUE(QFile(path).resize(50LL * 1024 * 1024));
         },
         "larger than"},
    };
    start();
    choose("Ocean");
    const Look ocean = look();
    const qint64 oceanBack = window->commands().action("actBack")->icon().cacheKey();
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = programSkins() + "Bad.skn";
        c.write(path, good);
        prompts.notices.clear();
        choose("Bad");
        ASSERT_EQ(prompts.notices.size(), 1);
        EXPECT_TRUE(prompts.notices[0].contains("Bad.skn")) << prompts.notices[0].toStdString();
        EXPECT_TRUE(prompts.notices[0].contains(QLatin1String(c.reason))) << prompts.notices[0].toStdString();
        EXPECT_EQ(look(), ocean);
        EXPECT_EQ(ReadSetting("Skin"), "Ocean");
        EXPECT_EQ(window->commands().action("actBack")->icon().cacheKey(), oceanBack);
        EXPECT_EQ(checkedSkins(), QStringList{"Ocean"});
    }
}

namespace {
// A skin in a colour no theme uses, with a dock picture: what a damaged copy must not bring.
QByteArray InkySkin(const QString& theme = QString())
{
    SkinFile inky;
    inky.textColour = 0x00123456;
    inky.gaugeColour = 0x00654321;
    inky.theme = theme;
    inky.top.picture = QImage(8, 8, QImage::Format_RGB32);
    inky.top.picture.fill(QColor(0x12, 0x34, 0x56));
    return WriteSkinFile(inky);
}
const QColor kInky = QColor(0x56, 0x34, 0x12);

struct Damage {
    const char* name;
    std::function<void(const QString& path)> write;
};
const Damage kDamages[] = {
    {"PictureNotAnImage",
     [](const QString& path) {
         QByteArray bad = InkySkin("Tristan2");
         bad.replace(bad.indexOf("\x89PNG"), 4, "JUNK");
         WriteFileBytes(path, bad);
     }},
    {"EndsInTheHeader", [](const QString& path) { WriteFileBytes(path, InkySkin("Tristan2").left(100)); }},
    {"Truncated",
     [](const QString& path) {
         const QByteArray good = InkySkin("Tristan2");
         WriteFileBytes(path, good.left(good.size() - 10));
     }},
    {"AFolder", [](const QString& path) { QDir().mkpath(path); }},
};

void RemoveSkin(const QString& path)
{
    QFile::remove(path);
    QDir(path).removeRecursively();
}
}  // namespace

TEST_F(Skinning, DamagedDefaultSkinLeavesTheBuiltInSkinsTheirThemesAndIsToldOnce)
{
    const QString defaultSkin = ctx.programFolder + "default.skn";
    const QStringList all = kBuiltIn + QStringList{"Stripes"};
    const QStringList themes{"Nexos", "OfficeXP", "MonaiXP", "Tristan2", "Office11Adaptive", "MonaiXP"};
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        window.reset();
        CloseSettings();
        ResetFileProblemReports();
        reports.clear();
        prompts.notices.clear();
        RemoveSkin(defaultSkin);
        d.write(defaultSkin);
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nSkin=Tristan\r\n\r\n");
        start();
        // At start: the theme, the checked item, one report of the file.
        EXPECT_EQ(look().skin, "Tristan");
        EXPECT_EQ(look().theme, "Tristan2");
        EXPECT_EQ(checkedSkins(), QStringList{"Tristan"});
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0].contains("default.skn")) << reports[0].toStdString();
        // Every built-in skin still changes the theme, without another word and without the
        // damaged file's colours or picture.
        for (qsizetype i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(all[i].toStdString());
            choose(all[i]);
            EXPECT_EQ(look().skin, all[i]);
            EXPECT_EQ(look().theme, themes[i]);
            EXPECT_EQ(ReadSetting("Skin"), all[i]);
            EXPECT_EQ(checkedSkins(), QStringList{all[i]});
            EXPECT_EQ(QApplication::palette().color(QPalette::Window),
                      ThemeByName(themes[i])->palette.color(QPalette::Window));
            EXPECT_NE(look().barText, kInky);
            EXPECT_NE(look().addressLabel, kInky);
            EXPECT_FALSE(window->findChild<SkinDocks*>()->paint(nullptr, window->tbtButtons(), QRect(0, 0, 4, 4)));
        }
        EXPECT_TRUE(prompts.notices.isEmpty()) << prompts.notices.join("; ").toStdString();
        EXPECT_EQ(reports.size(), 1);
    }

    // Damaged while the program runs: the first choice after tells the user in a message, the
    // next ones do not; once it reads well again, a new damage is told again.
    window.reset();
    CloseSettings();
    RemoveSkin(defaultSkin);
    WriteFileBytes(defaultSkin, InkySkin());
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    reports.clear();
    prompts.notices.clear();
    start();
    EXPECT_EQ(look().barText, kInky);
    kDamages[0].write(defaultSkin);
    choose("Office XP");
    EXPECT_EQ(look().theme, "OfficeXP");
    choose("Tristan");
    EXPECT_EQ(look().theme, "Tristan2");
    ASSERT_EQ(prompts.notices.size(), 1);
    EXPECT_TRUE(prompts.notices[0].contains("default.skn")) << prompts.notices[0].toStdString();
    WriteFileBytes(defaultSkin, InkySkin());
    choose("Nexos");
    EXPECT_EQ(look().theme, "Nexos");
    kDamages[0].write(defaultSkin);
    choose("Monai XP");
    EXPECT_EQ(look().theme, "MonaiXP");
    EXPECT_EQ(checkedSkins(), QStringList{"Monai XP"});
    EXPECT_EQ(prompts.notices.size(), 2);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Skinning, DamagedSkinChosenAtStartGivesMonaiXPAndIsReported)
{
    const QString defaultSkin = ctx.programFolder + "default.skn";
    const QString userSkins = ctx.profileFolder + "Skins/";
    struct Case {
        const char* name;
        const Damage& damage;
        QString damaged;        // the skin file that is damaged
        bool defaultDamaged;    // default.skn too
    };
    const Case cases[] = {
        {"PictureNotAnImage", kDamages[0], programSkins() + "Bad.skn", false},
        {"EndsInTheHeader", kDamages[1], programSkins() + "Bad.skn", false},
        {"AFolder", kDamages[3], programSkins() + "Bad.skn", false},
        // The user's damaged copy is the skin, though the program has a good one.
        {"UsersCopy", kDamages[2], userSkins + "Bad.skn", false},
        {"DefaultDamagedToo", kDamages[0], programSkins() + "Bad.skn", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        CloseSettings();
        ResetFileProblemReports();
        reports.clear();
        prompts.notices.clear();
        for (const QString& path : {defaultSkin, programSkins() + "Bad.skn", userSkins + "Bad.skn"})
            RemoveSkin(path);
        WriteFileBytes(programSkins() + "Bad.skn", InkySkin("Tristan2"));
        QDir().mkpath(userSkins);
        RemoveSkin(c.damaged);
        c.damage.write(c.damaged);
        if (c.defaultDamaged)
            kDamages[1].write(defaultSkin);
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nSkin=Bad\r\n\r\n");
        start();
        // As for a missing file skin: Monai XP, written back and checked.
        EXPECT_EQ(look().skin, "Monai XP");
        EXPECT_EQ(look().theme, "MonaiXP");
        EXPECT_EQ(QApplication::palette().color(QPalette::Window),
                  ThemeByName("MonaiXP")->palette.color(QPalette::Window));
        EXPECT_EQ(ReadSetting("Skin"), "Monai XP");
        EXPECT_EQ(checkedSkins(), QStringList{"Monai XP"});
        EXPECT_NE(look().barText, kInky);
        EXPECT_TRUE(prompts.notices.isEmpty());
        ASSERT_EQ(reports.size(), c.defaultDamaged ? 2 : 1);
        EXPECT_TRUE(reports[0].startsWith(c.damaged + ": ")) << reports[0].toStdString();
        EXPECT_TRUE(reports[0].contains("\"Monai XP\"")) << reports[0].toStdString();
        if (c.defaultDamaged)
            EXPECT_TRUE(reports[1].contains("default.skn")) << reports[1].toStdString();
    }
}

TEST_F(Skinning, WhatTheBarsGetAfterTheSkinTakesItsTextColour)
{
    installShippedSkins();
    WriteFileBytes(programSkins() + "Inky.skn", InkySkin("OfficeXP"));
    const QString links = ctx.profileFolder + "Favorites/Links/";
    QDir().mkpath(links);
    start();
    choose("Inky");
    ASSERT_NE(QApplication::palette().color(QPalette::ButtonText), kInky);
    // Every bar of the docks, the hosted toolbars' too.
    for (QToolBar* bar : window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_EQ(bar->palette().color(QPalette::ButtonText), kInky) << bar->objectName().toStdString();

    // A link added later: the links bar is rebuilt with a new button for it.
    WriteFileBytes(links + "Later.url", "[InternetShortcut]\r\nURL=http://later.test/\r\n");
    window->favorites().RebuildFavorites();
    QToolBar* linksBar = window->favorites().tbtLinks();
    QToolButton* later = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        for (QAction* a : linksBar->actions())
            if (a->text() == "Later")
                later = qobject_cast<QToolButton*>(linksBar->widgetForAction(a));
        return later != nullptr;
    }));
    EXPECT_EQ(later->palette().color(QPalette::ButtonText), kInky);
    // A standard button the user shows after customising.
    StandardButtons& buttons = *window->tbtButtons();
    ASSERT_FALSE(buttons.isShownByUser(17));
    buttons.setShownByUser(17, true);
    EXPECT_EQ(buttons.button(17)->palette().color(QPalette::ButtonText), kInky);

    // The next skin reaches them as well.
    choose("Tristan");
    const QColor tristan = QApplication::palette().color(QPalette::ButtonText);
    EXPECT_EQ(later->palette().color(QPalette::ButtonText), tristan);
    EXPECT_EQ(buttons.button(17)->palette().color(QPalette::ButtonText), tristan);
}

TEST_F(Skinning, MenuListsTheSkinsOfBothFoldersOnceAndTheUsersCopyWins)
{
    installShippedSkins();
    const QString userSkins = ctx.profileFolder + "Skins/";
    QDir().mkpath(userSkins);
    // The user's Ocean is another skin: Ember's file under Ocean's name.
    WriteFileBytes(userSkins + "Ocean.skn", ReadFileBytes(Shipped("Ember")));
    WriteFileBytes(userSkins + "Mine.skn", ReadFileBytes(Shipped("Ocean")));
    WriteFileBytes(userSkins + "notes.txt", "not a skin");
    start();
    EXPECT_EQ(fileSkinsListed(), (QStringList{"Ember", "Mine", "Ocean"}));
    EXPECT_EQ(skinsMenu()->actions().at(6)->objectName(), "TBXSeparatorItem60");
    choose("Ocean");
    EXPECT_EQ(look().theme, "Tristan2");
    EXPECT_EQ(look().skin, "Ocean");
    // A skin that names no theme keeps the one in use.
    SkinFile themeless;
    themeless.theme = "Aurora";
    WriteFileBytes(userSkins + "Aurora.skn", WriteSkinFile(themeless));
    choose("Aurora");
    EXPECT_EQ(look().theme, "Tristan2");
    EXPECT_EQ(look().skin, "Aurora");

    // Folders that hold no skin leave the menu as it was; without the folders the entries go.
    for (const QString& folder : {userSkins, programSkins()})
        for (const QString& file : QDir(folder).entryList({"*.skn"}, QDir::Files))
            QFile::remove(folder + file);
    EXPECT_EQ(fileSkinsListed(), (QStringList{"Aurora", "Ember", "Mine", "Ocean"}));
    QDir(userSkins).removeRecursively();
    QDir(programSkins()).removeRecursively();
    EXPECT_TRUE(fileSkinsListed().isEmpty());
    EXPECT_EQ(skinsMenu()->actions().size(), 7);
}

TEST_F(Skinning, ABuiltInSkinChosenOverAFileSkinWhileDefaultSkinIsDamagedShowsTheDesign)
{
    installShippedSkins();
    start();
    QAction* back = window->commands().action("actBack");
    const qint64 designBack = back->icon().cacheKey();
    const Look nexos = look();
    choose("Ocean");
    ASSERT_NE(back->icon().cacheKey(), designBack);
    ASSERT_NE(look().barFace, nexos.barFace);

    // Five bytes are no skin: Nexos is named, and Nexos is what shows, not Ocean's pictures.
    WriteFileBytes(ctx.programFolder + "default.skn", "Skin!");
    choose("Nexos");
    EXPECT_EQ(ReadSetting("Skin"), "Nexos");
    EXPECT_EQ(checkedSkins(), QStringList{"Nexos"});
    EXPECT_EQ(back->icon().cacheKey(), designBack);
    const Look now = look();
    EXPECT_EQ(now.theme, "Nexos");
    EXPECT_EQ(now.barFace, nexos.barFace);
    const QColor designText = QApplication::palette().color(QPalette::ButtonText);
    EXPECT_EQ(now.barText, designText) << Describe(now.barText);
    EXPECT_EQ(now.addressLabel, QApplication::palette().color(QPalette::ButtonText));
    EXPECT_EQ(now.gauge, QApplication::palette().color(QPalette::Highlight));
    EXPECT_FALSE(window->findChild<SkinDocks*>()->paint(nullptr, window->tbtButtons(), QRect(0, 0, 4, 4)));
    EXPECT_EQ(prompts.notices.size(), 1);

    // A five-byte file skin is refused, and the setting stays.
    WriteFileBytes(programSkins() + "Tiny.skn", "Skin!");
    choose("Tiny");
    EXPECT_EQ(ReadSetting("Skin"), "Nexos");
    EXPECT_EQ(checkedSkins(), QStringList{"Nexos"});
    EXPECT_EQ(look(), now);
    EXPECT_EQ(prompts.notices.size(), 2);
}
