// The addresses of web searches as rules: the query of typed keywords, the prefix of each kind
// of search, the query's bytes in the chosen encoding, the site search and the advanced search.
#include "finding/SearchURL.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

SearchParameters Params(int language, int encoding, const QString& server = "srv.test")
{
    SearchParameters p;
    p.server = server;
    p.language = language;
    p.encoding = encoding;
    return p;
}

// ---------------------------------------------------------------------------------------------

struct QueryCase {
    const char* typed;
    const char* query;
};

class KeywordsToQueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(KeywordsToQueryTest, SpacesOutsidePhrasesBecomePlus)
{
    EXPECT_EQ(KeywordsToQuery(QString::fromUtf8(GetParam().typed)), QString::fromUtf8(GetParam().query));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordsToQueryTest,
    ::testing::Values(QueryCase{"a b \"c d\" e", "a+b+\"c d\"+e"},
                      // An unmatched quote keeps every space after it.
                      QueryCase{"a \"b c d", "a+\"b c d"}, QueryCase{"trailing ", "trailing+"},
                      QueryCase{"  two", "++two"}, QueryCase{"", ""},
                      // Nothing else changes: the service reads "+" as a space itself.
                      QueryCase{"a+b&c=d#e%f", "a+b&c=d#e%f"}, QueryCase{"中文 日本", "中文+日本"}));

// ---------------------------------------------------------------------------------------------

struct PrefixCase {
    int kind;
    int language;
    int encoding;
    const char* prefix;
};

class SearchURLTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(SearchURLTest, EachKindHasItsPathLanguageAndEncoding)
{
    const PrefixCase& c = GetParam();
    EXPECT_EQ(SearchURL(c.kind, Params(c.language, c.encoding)), QString::fromLatin1(c.prefix));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SearchURLTest,
    ::testing::Values(
        PrefixCase{1, 18, 6, "http://srv.test/search?hl=en&ie=utf-8&oe=utf-8&q="},
        PrefixCase{2, 12, 3, "http://srv.test/images?hl=zh-CN&ie=gb2312&oe=gb2312&q="},
        PrefixCase{3, 27, 14, "http://srv.test/groups?hl=de&ie=Windows-1252&oe=Windows-1252&q="},
        PrefixCase{4, 38, 9, "http://srv.test/search?&cat=gwd%2FTop&hl=ja&ie=euc-jp&oe=euc-jp&q="},
        PrefixCase{5, 60, 5, "http://srv.test/news?hl=ru&ie=windows-1251&oe=windows-1251&q="},
        PrefixCase{5, 0, 0, "http://srv.test/news?hl=af&ie=windows-1256&oe=windows-1256&q="},
        PrefixCase{1, 80, 13, "http://srv.test/search?hl=cy&ie=windows-1258&oe=windows-1258&q="},
        // The fixed services take no server, language or encoding.
        PrefixCase{6, 12, 3, kLyricsSearchEndpoint}, PrefixCase{7, 60, 5, kSoftwareSearchEndpoint}));

TEST(SearchTables, HoldEveryLanguageAndEncodingTheOptionsOffer)
{
    ASSERT_EQ(SearchLanguages().size(), 81u);
    ASSERT_EQ(SearchEncodings().size(), 15u);
    EXPECT_STREQ(SearchLanguages()[kDefaultSearchLanguage].value, "en");
    EXPECT_STREQ(SearchLanguages()[30].value, "iw");
    EXPECT_STREQ(SearchLanguages()[57].value, "pt-PT");
    EXPECT_STREQ(SearchLanguages()[80].name, "Welsh");
    EXPECT_STREQ(SearchEncodings()[kUtf8SearchEncoding].value, "utf-8");
    EXPECT_STREQ(SearchEncodings()[14].value, "Windows-1252");
}

TEST(SearchParametersTest, ValuesOutsideTheTablesFallBack)
{
    const SearchParameters kept = SearchParameters::from(" srv.test ", 60, 5, 3);
    EXPECT_EQ(kept, Params(60, 5));
    const SearchParameters fallen = SearchParameters::from("", 81, 15, 3);
    EXPECT_EQ(fallen, Params(18, 3, kDefaultSearchServer));
    EXPECT_EQ(SearchParameters::from("x", -1, -1, 99), Params(18, 6, "x"));
}

// ---------------------------------------------------------------------------------------------

struct AddressCase {
    const char* name;
    int kind;
    int encoding;
    const char* typed;
    const char* address;
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << c.name;
}

class SearchAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(SearchAddressTest, SendsTheQueryBytesOfTheChosenEncoding)
{
    const AddressCase& c = GetParam();
    EXPECT_EQ(SearchAddress(c.kind, QString::fromUtf8(c.typed), Params(18, c.encoding)),
              QString::fromLatin1(c.address));
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, SearchAddressTest,
    ::testing::Values(
        AddressCase{"ChineseInGb2312", 1, 3, "中文", "http://srv.test/search?hl=en&ie=gb2312&oe=gb2312&q=%D6%D0%CE%C4"},
        AddressCase{"ChineseInBig5", 2, 4, "中文", "http://srv.test/images?hl=en&ie=big5&oe=big5&q=%A4%A4%A4%E5"},
        AddressCase{"JapaneseInEucJp", 5, 9, "日本", "http://srv.test/news?hl=en&ie=euc-jp&oe=euc-jp&q=%C6%FC%CB%DC"},
        AddressCase{"WesternInWindows1252", 3, 14, "Ünïcödé",
                    "http://srv.test/groups?hl=en&ie=Windows-1252&oe=Windows-1252&q=%DCn%EFc%F6d%E9"},
        AddressCase{"CyrillicInWindows1251", 4, 5, "Жж",
                    "http://srv.test/search?&cat=gwd%2FTop&hl=en&ie=windows-1251&oe=windows-1251&q=%C6%E6"},
        AddressCase{"UnicodeInUtf8", 1, 6, "Ünï 中", "http://srv.test/search?hl=en&ie=utf-8&oe=utf-8&q=%C3%9Cn%C3%AF+%E4%B8%AD"},
        // The phrase keeps its quotes and its space, both encoded; the words around it get "+".
        AddressCase{"PhraseInQuotes", 1, 6, "say \"hello world\" now",
                    "http://srv.test/search?hl=en&ie=utf-8&oe=utf-8&q=say+%22hello%20world%22+now"},
        // A typed "+" separates words as for the service; "&", "=", "#" and "%" cannot end the
        // value or the address.
        AddressCase{"PlusAndAmpersand", 1, 6, "c++ & a=b", "http://srv.test/search?hl=en&ie=utf-8&oe=utf-8&q=c+++%26+a%3Db"},
        AddressCase{"HashAndPercent", 1, 14, "100% #1",
                    "http://srv.test/search?hl=en&ie=Windows-1252&oe=Windows-1252&q=100%25+%231"},
        AddressCase{"EmptyText", 7, 3, "", "http://www.download.com/search.asp?qu="},
        // No form in the chosen encoding: the whole query goes as UTF-8 and the address says so.
        AddressCase{"UnencodableGoesAsUtf8", 1, 14, "中文 x",
                    "http://srv.test/search?hl=en&ie=utf-8&oe=utf-8&q=%E4%B8%AD%E6%96%87+x"},
        AddressCase{"UnencodableInBig5", 1, 4, "Жж", "http://srv.test/search?hl=en&ie=utf-8&oe=utf-8&q=%D0%96%D0%B6"},
        // The fixed services always take UTF-8.
        AddressCase{"LyricsInUtf8", 6, 3, "中 a", "http://www.lyrics.com/a/search/?q=%E4%B8%AD+a"}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------

TEST(AdvancedSearchAddressTest, EveryFieldHasItsParameterAndEmptyOnesStayEmpty)
{
    const SearchParameters p = Params(18, 6);
    EXPECT_EQ(AdvancedSearchAddress(1, {"", "", "", "x+y"}, p),
              "http://srv.test/search?hl=en&ie=utf-8&oe=utf-8&q=&as_q=&btnG=Google+Search&as_epq=&as_oq=&as_eq=x+y");
    EXPECT_EQ(AdvancedSearchAddress(2, {"a+b", "\"c d\"", "e&f", "g"}, p),
              "http://srv.test/images?hl=en&ie=utf-8&oe=utf-8&q=&as_q=a+b&btnG=Google+Search&as_epq=%22c%20d%22"
              "&as_oq=e%26f&as_eq=g");
    // One field without a form in the encoding makes the whole address UTF-8.
    EXPECT_EQ(AdvancedSearchAddress(3, {"Ü", "", "中", ""}, Params(18, 14)),
              "http://srv.test/groups?hl=en&ie=utf-8&oe=utf-8&q=&as_q=%C3%9C&btnG=Google+Search&as_epq="
              "&as_oq=%E4%B8%AD&as_eq=");
}

// ---------------------------------------------------------------------------------------------

TEST(SiteSearchTest, SearchesTheHostAndThenTheSameSiteWithNewKeywords)
{
    const SearchParameters p = Params(18, 6);
    const QString prefix = SearchURL(1, p);
    const QString first = SiteSearchAddress("http://a.b.c/x/page.html", "x y", p);
    EXPECT_EQ(first, prefix + "site:a.b.c+x+y");
    EXPECT_TRUE(IsSiteSearchURL(first, p));
    EXPECT_EQ(SiteSearchAddress(first, "z", p), prefix + "site:a.b.c+z");
    // Compared without case, as the address comes back from the page.
    EXPECT_EQ(SiteSearchAddress(first.toUpper(), "z", p), first.toUpper().left(prefix.size() + 11) + "z");
    EXPECT_EQ(SiteSearchAddress("a.b.c/", "\"q r\"", p), prefix + "site:a.b.c+%22q%20r%22");
    EXPECT_EQ(SiteSearchAddress("about:blank", "x", p), QString());
    EXPECT_EQ(SiteSearchAddress("", "x", p), QString());
}

TEST(SiteSearchTest, KeywordsWithoutAFormInTheEncodingSearchTheSiteInUtf8)
{
    const SearchParameters p = Params(18, 14);
    const QString utf8 = SearchURL(1, Params(18, 6));
    const QString first = SiteSearchAddress("http://a.b.c/", "中", p);
    EXPECT_EQ(first, utf8 + "site:a.b.c+%E4%B8%AD");
    // A result in UTF-8 is still a site-search result, and the next keywords keep that form.
    EXPECT_TRUE(IsSiteSearchURL(first, p));
    EXPECT_EQ(SiteSearchAddress(first, "Ü", p), utf8 + "site:a.b.c+%C3%9C");
    // A result in the chosen encoding that the new keywords cannot be written in.
    const QString western = SiteSearchAddress("http://a.b.c/", "Ü", p);
    EXPECT_EQ(western, SearchURL(1, p) + "site:a.b.c+%DC");
    EXPECT_EQ(SiteSearchAddress(western, "中", p), utf8 + "site:a.b.c+%E4%B8%AD");
}

struct SiteCase {
    const char* address;
    bool siteResult;
    bool canSearch;
};

class CanSearchSiteTest : public ::testing::TestWithParam<SiteCase> {};

TEST_P(CanSearchSiteTest, OnlyOtherSitesAndSiteResultsHaveASiteToSearch)
{
    const SearchParameters p = Params(18, 6, "srv.test");
    const QString address = QString::fromUtf8(GetParam().address);
    EXPECT_EQ(IsSiteSearchURL(address, p), GetParam().siteResult) << GetParam().address;
    EXPECT_EQ(CanSearchSite(address, p), GetParam().canSearch) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, CanSearchSiteTest,
    ::testing::Values(SiteCase{"http://a.b.c/x", false, true}, SiteCase{"a.b.c", false, true},
                      SiteCase{"http://www.google.de/search?q=x", false, false},
                      SiteCase{"http://SRV.test/search?hl=en&q=x", false, false},
                      SiteCase{"http://srv.test/search?hl=en&ie=utf-8&oe=utf-8&q=site:a.b.c+x", true, true},
                      SiteCase{"HTTP://SRV.TEST/SEARCH?HL=EN&IE=UTF-8&OE=UTF-8&Q=SITE:A.B.C+X", true, true},
                      // The "+" must come after the prefix and "site:".
                      SiteCase{"http://srv.test/search?hl=en&ie=utf-8&oe=utf-8&q=site:a.b.c", false, false},
                      SiteCase{"http://srv.test/search?hl=de&ie=utf-8&oe=utf-8&q=site:a.b.c+x", false, false},
                      SiteCase{"about:blank", false, false}, SiteCase{"", false, false}));

}  // namespace
