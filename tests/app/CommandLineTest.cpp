/*
 * Checks how the program's parameters are read and where its profile is kept. Each CommandLine is
 * built straight from a parameter list and asked for its joined text or whether it is a homepage
 * or server switch. ResolveProfileFolder runs against a temporary folder, so the folder it creates
 * goes away with the test.
 */
#include "app/AppContext.h"
#include "app/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CommandLine, TextIsTheParametersJoinedWithOneSpace)
{
    const struct {
        QStringList parameters;
        QString text;
    } cases[] = {
        {{}, ""},
        {{"a", "b"}, "a b"},
        {{"/home/user/My Pages/index.html"}, "/home/user/My Pages/index.html"},
        {{"\"quoted path\"", "x"}, "\"quoted path\" x"},
        {{"-homepage"}, "-homepage"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLine{c.parameters}.text(), c.text) << c.parameters.join('|').toStdString();
}

TEST(CommandLine, HomepageSwitchNeedsExactlyTheSwitchAndOneAddress)
{
    // The extra parentheses keep the comma inside the braces from splitting the macro's argument
    // in two.
    EXPECT_TRUE((CommandLine{{"-homepage", "http://example.org/"}}.isHomepageSwitch()));
    EXPECT_FALSE((CommandLine{{"-homepage"}}.isHomepageSwitch()));
    EXPECT_FALSE((CommandLine{{"-Homepage", "x"}}.isHomepageSwitch()));
    EXPECT_FALSE((CommandLine{{"-homepage", "x", "y"}}.isHomepageSwitch()));
    EXPECT_FALSE((CommandLine{{"x", "-homepage"}}.isHomepageSwitch()));
}

TEST(CommandLine, ServerSwitchesAfterDashOrSlashInAnyCase)
{
    for (const char* p : {"-REGSERVER", "/unregserver", "-Automation", "/EMBEDDING"})
        EXPECT_TRUE((CommandLine{{p}}.isServerSwitch())) << p;
    // The whole parameter has to match: a missing prefix, an extra letter, a name further inside
    // an address or a bare dash is not enough.
    for (const char* p : {"REGSERVER", "-REGSERVERX", "http://regserver/", "-"})
        EXPECT_FALSE((CommandLine{{p}}.isServerSwitch())) << p;
}

TEST(ProfileFolder, CreatedInTheDataFolderOrTheProgramFolderWhenItCannotBe)
{
    QTemporaryDir dir;
    // This folder is never created, and the fallback still returns its path unchanged, closing
    // slash included.
    const QString program = dir.path() + "/program/";
    EXPECT_EQ(ResolveProfileFolder(dir.path() + "/data", program), dir.path() + "/data/Orvex Browser/");
    EXPECT_TRUE(QDir(dir.path() + "/data/Orvex Browser").exists());

    // A data "folder" that is a file cannot hold the profile, whoever runs the test.
    QFile blocker(dir.path() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(ResolveProfileFolder(dir.path() + "/blocked", program), program);
    // An empty data folder must not turn into a path at the file system's root.
    EXPECT_EQ(ResolveProfileFolder(QString(), program), program);
}
