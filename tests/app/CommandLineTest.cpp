/*
 * Checks how start parameters become one text or a switch, and where the profile folder ends up.
 * Most cases build a CommandLine straight from a parameter list; only the "--" case goes through
 * fromArgv, which takes the raw program arguments. The profile cases work in a temporary folder
 * and compare the returned path, which ends in a slash whichever folder is chosen.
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
    // A failing row prints its parameters joined with '|', so their borders stay visible where the
    // text itself has only spaces.
    for (const auto& c : cases)
        EXPECT_EQ(CommandLine{c.parameters}.text(), c.text) << c.parameters.join('|').toStdString();
}

TEST(CommandLine, HomepageSwitchNeedsExactlyTheSwitchAndOneAddress)
{
    // The extra parentheses keep the macro from taking the comma inside the braces as the start of
    // a second argument.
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
    // Near misses: no dash, a longer word, the word inside an address, and a dash with nothing
    // after it.
    for (const char* p : {"REGSERVER", "-REGSERVERX", "http://regserver/", "-"})
        EXPECT_FALSE((CommandLine{{p}}.isServerSwitch())) << p;
}

TEST(CommandLine, LeadingSwitchesAreToldApartFromAddressesAndFiles)
{
    using S = CommandLine::Switch;
    const struct {
        QStringList parameters;
        S expected;
    } cases[] = {
        {{}, S::None},
        {{"--help"}, S::Help},
        {{"-h"}, S::Help},
        {{"--help", "http://x/"}, S::Help},
        {{"--version"}, S::Version},
        {{"--verbose"}, S::Unknown},
        {{"--incognito", "http://x/"}, S::Unknown},
        {{"http://x/", "--help"}, S::None},  // later words belong to the text
        {{"-homepage", "http://x/"}, S::None},
        {{"-REGSERVER"}, S::None},
        {{"-"}, S::None},
        {{"-notes.html"}, S::None},
        {{"/home/user/page.html"}, S::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLine{c.parameters}.leadingSwitch(), c.expected) << c.parameters.join('|').toStdString();
}

TEST(CommandLine, DoubleDashEndsTheSwitchesAndIsNotPartOfTheText)
{
    // The arguments are writable arrays because argv is a char**. Of the four, the program name
    // and "--" go, leaving "--odd name.html" and "x" for the text.
    char program[] = "orvex", dashes[] = "--", file[] = "--odd name.html", more[] = "x";
    char* argv[] = {program, dashes, file, more};
    const CommandLine line = CommandLine::fromArgv(4, argv);
    EXPECT_EQ(line.leadingSwitch(), CommandLine::Switch::None);
    EXPECT_EQ(line.text(), "--odd name.html x");
}

TEST(ProfileFolder, CreatedInTheDataFolderOrTheProgramFolderWhenItCannotBe)
{
    QTemporaryDir dir;
    const QString program = dir.path() + "/program/";
    EXPECT_EQ(ResolveProfileFolder(dir.path() + "/data", program), dir.path() + "/data/Orvex Browser/");
    EXPECT_TRUE(QDir(dir.path() + "/data/Orvex Browser").exists());

    // A data "folder" that is a file cannot hold the profile, whoever runs the test.
    QFile blocker(dir.path() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path leads through a file, so no folder can be made below it, not even by root.
    EXPECT_EQ(ResolveProfileFolder(dir.path() + "/blocked", program), program);
    EXPECT_EQ(ResolveProfileFolder(QString(), program), program);
}
