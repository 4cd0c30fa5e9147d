// The address bar's pure rules: completion on Enter, the parents of an address, the typed list
// and the suggestions.
#include "finding/AddressCompletion.h"
#include "finding/TypedAddresses.h"
#include "finding/UpLevel.h"
#include "platform/FileRegistry.h"
#include "support/QtPrinters.h"
#include "support/TempProfile.h"

#include <gtest/gtest.h>

namespace {
constexpr auto None = Qt::NoModifier;
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Alt = Qt::AltModifier;
constexpr auto Shift = Qt::ShiftModifier;
}  // namespace

TEST(AddressCompletion, TypedTextsAndModifiersGiveTheirAddresses)
{
    const struct {
        const char* typed;
        Qt::KeyboardModifiers modifiers;
        const char* completed;
    } cases[] = {
        {"  \"a b\"", None, "http://a b"},
        {"\"open", None, "http://open"},
        {"\"\"x\"\"", None, "http://x"},
        {"  x  ", None, "http://x  "},
        {"example", Ctrl, "http://www.example.com"},
        {"example", Alt, "http://www.example.net"},
        {"example", Ctrl | Alt, "http://www.example.com"},
        {"example", Ctrl | Shift, "http://example"},
        {"example", Alt | Shift, "http://www.example.net"},
        {"example", Shift, "http://example"},
        {"http://x.org/", None, "http://x.org/"},
        {"http://x.org/", Ctrl, "http://www.http://x.org/.com"},
        {"ftp://host/file", None, "ftp://host/file"},
        {"c:\\temp", None, "c:\\temp"},
        {"\\\\server\\share", None, "\\\\server\\share"},
        {"/tmp/page.html", None, "/tmp/page.html"},
        {"/no/such/file.html", None, "/no/such/file.html"},
        {"~", None, "~"},
        {"~/notes.html", None, "~/notes.html"},
        {"~user/notes.html", None, "http://~user/notes.html"},
        {"  \"/tmp/my page.html\"", None, "/tmp/my page.html"},
        {"", None, "http://"},
        {"   ", None, "http://"},
        {"CMakeLists.txt", None, "http://CMakeLists.txt"},
        {"127.0.0.1:8080/page.html", None, "http://127.0.0.1:8080/page.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompleteTypedAddress(c.typed, c.modifiers), c.completed) << c.typed << " " << int(c.modifiers);
}

TEST(AddressCompletion, KeywordAddInDecidesTheSchemeOfTheWrappedText)
{
    using Check = KeywordAddIn::Check;
    const struct {
        Check answer;
        const char* completed;
    } cases[] = {
        {Check::Absent, "http://word"},
        {Check::NotKeyword, "http://word"},
        {Check::Keyword, "word"},
        {Check::Unusable, "word"},
    };
    for (const auto& c : cases) {
        QStringList asked;
        const auto check = [&](const QString& text) {
            asked << text;
            return c.answer;
        };
        EXPECT_EQ(CompleteTypedAddress(" \"word\"", None, check), c.completed) << int(c.answer);
        EXPECT_EQ(asked, QStringList{"word"});
    }
    // The add-in is asked about the text after the modifier completion, and may keep it.
    QStringList asked;
    EXPECT_EQ(CompleteTypedAddress("word", Ctrl, [&](const QString& t) { asked << t; return Check::Keyword; }),
              "http://www.word.com");
    EXPECT_EQ(asked, QStringList{"http://www.word.com"});
}

TEST(AddressCompletion, HomeFolderShorthandIsExpandedForOpening)
{
    const struct {
        const char* text;
        const char* home;
        const char* expanded;
    } cases[] = {
        {"~", "/home/u", "/home/u"},
        {"~/a b.html", "/home/u/", "/home/u/a b.html"},
        {"  \"~/q.html\"", "/home/u", "/home/u/q.html"},
        {"~/x", "/", "/x"},
        {"~user/x", "/home/u", "~user/x"},
        {"http://h/~/x", "/home/u", "http://h/~/x"},
        {"  \"http://h/\"", "/home/u", "  \"http://h/\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandHomeFolder(c.text, c.home), c.expanded) << c.text;
}

TEST(UpLevel, WorkedExampleClimbsToTheSiteName)
{
    EXPECT_EQ(UpLevels("a.b.c/x/y.html"), (QStringList{"a.b.c/x/", "a.b.c/", "www.b.c"}));
    EXPECT_FALSE(CanGoUp("www.b.c"));
    EXPECT_FALSE(CanGoUp("b.c/"));
    EXPECT_EQ(UpLevels("http://a.b.c/x/y.html?q=1/2"),
              (QStringList{"http://a.b.c/x/y.html?q=1/", "http://a.b.c/x/", "http://a.b.c/", "http://www.b.c"}));
    EXPECT_EQ(UpLevels("file:///home/u/p.html"), (QStringList{"file:///home/u/", "file:///home/"}));
}

TEST(UpLevel, ParentsHostsAndTheTop)
{
    const struct {
        const char* address;
        bool canGoUp;
        const char* parent;
        const char* host;
    } cases[] = {
        {"a.b.c/", true, "www.b.c", "a.b.c"},
        {"a.b.c/x/", true, "a.b.c/", "a.b.c"},
        {"www.b.c/", false, "", "www.b.c"},
        {"WWW.b.c/", false, "", "WWW.b.c"},
        {"b.c/", false, "", "b.c"},
        {"http://www.b.c/x", true, "http://www.b.c/", "www.b.c"},
        {"http://news.site.org", true, "http://www.site.org", "news.site.org"},
        {"https://a.b.c:8080/", true, "https://www.b.c:8080", "a.b.c:8080"},
        {"localhost/x/", true, "localhost/", ""},
        {"localhost/", false, "", ""},
        {"about:blank", false, "", ""},
        {"", false, "", ""},
        {"/", false, "", ""},
        {"x", false, "", ""},
        {".com", false, "", ""},
        {"a/b", true, "a/", ""},
        // Local files climb their folders; a folder name is no host to replace by "www".
        {"file:///tmp/dir/page.html", true, "file:///tmp/dir/", ""},
        {"file:///tmp/", false, "", ""},
        {"file:///a.b.c/", false, "", ""},
        {"FILE:///a.b.c/d", true, "FILE:///a.b.c/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CanGoUp(c.address), c.canGoUp) << c.address;
        EXPECT_EQ(UpOneLevel(c.address), c.parent) << c.address;
        EXPECT_EQ(HostOfURL(c.address), c.host) << c.address;
    }
}

TEST(TypedAddressList, EnteredAddressMovesToTheTopAndTheListStaysWithinItsLimit)
{
    EXPECT_EQ(WithAddressOnTop({"a", "b", "c"}, "c", 25), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(WithAddressOnTop({"a", "b"}, "B", 25), (QStringList{"B", "a", "b"}));
    EXPECT_EQ(WithAddressOnTop({"a", "b"}, "b", 25), (QStringList{"b", "a"}));
    EXPECT_EQ(WithAddressOnTop({"a", "b", "c"}, "d", 3), (QStringList{"d", "a", "b"}));
    EXPECT_EQ(WithAddressOnTop({}, "a", 25), QStringList{"a"});
}

TEST(TypedAddressList, KeptInTheRegistryAsNumberedValuesNewestFirst)
{
    TempProfile profile;
    const QString key = QString::fromLatin1(TypedAddresses::kKey);
    {
        FileRegistry registry(profile.registryFile());
        // A list left by an older run: a gap, an empty value and more than the list holds.
        registry.writeString(key, "Url1", "http://one/");
        registry.writeString(key, "Url3", "http://three/");
        registry.writeString(key, "Url4", "");
        registry.writeString(key, "Url26", "http://beyond/");
        EXPECT_EQ(TypedAddresses(&registry).load(), (QStringList{"http://one/", "http://three/"}));

        QStringList many;
        for (int i = 1; i <= 30; ++i)
            many << QStringLiteral("http://site%1/").arg(i);
        TypedAddresses(&registry).save(many);
    }
    {
        FileRegistry registry(profile.registryFile());
        const QStringList loaded = TypedAddresses(&registry).load();
        ASSERT_EQ(loaded.size(), 25);
        EXPECT_EQ(loaded.first(), "http://site1/");
        EXPECT_EQ(loaded.last(), "http://site25/");

        TypedAddresses(&registry).save({"http://b/", "http://a/"});
        EXPECT_EQ(TypedAddresses(&registry).load(), (QStringList{"http://b/", "http://a/"}));
        EXPECT_FALSE(registry.readString(key, "Url3"));
        // A value the list never uses is not the list's to remove.
        EXPECT_EQ(registry.readString(key, "Url26"), std::optional<QString>("http://beyond/"));
    }
}

TEST(AddressSuggestions, TypedTextMatchesTheStartOfTheAddressOrOfItsSiteName)
{
    const QStringList candidates{"http://www.example.com/", "http://exam.org/", "Example.net",
                                 "http://other.org/example", "http://www.example.com/"};
    EXPECT_EQ(AddressSuggestions("exa", candidates, 16),
              (QStringList{"http://www.example.com/", "http://exam.org/", "Example.net"}));
    EXPECT_EQ(AddressSuggestions("http://www.ex", candidates, 16), QStringList{"http://www.example.com/"});
    EXPECT_EQ(AddressSuggestions("www.EXAMPLE", candidates, 16), QStringList{"http://www.example.com/"});
    EXPECT_EQ(AddressSuggestions("exa", candidates, 2), (QStringList{"http://www.example.com/", "http://exam.org/"}));
    EXPECT_TRUE(AddressSuggestions("", candidates, 16).isEmpty());
    EXPECT_TRUE(AddressSuggestions("zzz", candidates, 16).isEmpty());
}
