// The addresses of web searches: the service's prefix for each kind of search, the typed
// keywords turned into a query, and the query's bytes in the encoding the user chose. Pure text
// rules, shared by the search bar, the search panel and the address bar's quick search.
#pragma once

#include <QString>
#include <span>

// The kinds of search, numbered as the search commands carry them in their tag.
namespace SearchKind {
inline constexpr int Web = 1;
inline constexpr int Images = 2;
inline constexpr int Groups = 3;
inline constexpr int Directory = 4;
inline constexpr int News = 5;
inline constexpr int Lyrics = 6;
inline constexpr int Software = 7;
}  // namespace SearchKind

struct SearchTableEntry {
    const char* value;  // what is sent: a language code, or an encoding's name
    const char* name;   // what the options dialog shows
};
// The 81 languages of the search service, by SearchLang.
std::span<const SearchTableEntry> SearchLanguages();
// The 15 encodings of the query, by SearchEncode.
std::span<const SearchTableEntry> SearchEncodings();

inline constexpr int kDefaultSearchLanguage = 18;  // "en"
inline constexpr int kUtf8SearchEncoding = 6;
// The web search service: its paths are those of the kinds 1 to 5 below.
inline constexpr const char* kDefaultSearchServer = "www.google.com";
// The fixed services of the kinds 6 and 7; they take no language or encoding.
inline constexpr const char* kLyricsSearchEndpoint = "http://www.lyrics.com/a/search/?q=";
inline constexpr const char* kSoftwareSearchEndpoint = "http://www.download.com/search.asp?qu=";

// A search text longer than this is not sent: no service takes it, and a text pasted by mistake
// must not become an address of megabytes.
inline constexpr qsizetype kMaxSearchTextChars = 2048;

// What the searches are built from: SearchServer, SearchLang and SearchEncode.
struct SearchParameters {
    QString server = QString::fromLatin1(kDefaultSearchServer);
    int language = kDefaultSearchLanguage;
    int encoding = kUtf8SearchEncoding;

    // The values as the searches use them: an empty server is the default service, a language
    // outside its table is English, an encoding outside its table is `defaultEncoding` (itself
    // UTF-8 when out of range too).
    static SearchParameters from(const QString& server, int language, int encoding, int defaultEncoding);
    // The name of the encoding sent and used for the query's bytes.
    const char* encodingName() const;
    bool operator==(const SearchParameters&) const = default;
};

// The address prefix to which a query of the kind is appended: for the kinds 1 to 5
// "http://" + server + the kind's path + "hl=" + language + "&ie=" + encoding + "&oe=" + encoding
// + "&q="; for 6 and 7 their fixed endpoint. Kinds outside 1 to 7 count as 1.
QString SearchURL(int kind, const SearchParameters& parameters);

// The query part of typed keywords: a space becomes "+", except inside a phrase in double quotes
// (which runs to the next double quote or to the end); the quotes stay, nothing else changes.
QString KeywordsToQuery(const QString& text);

// The query text as it goes into an address: its bytes in the named encoding, percent-encoded
// except for letters, digits, "-._~", the "+" that separates words and the characters that mean
// nothing in a query value. "&", "#", "%", "=", quotes and spaces are encoded, so that no
// keyword ends the value or the address early. Empty when a character has no form in the
// encoding.
QString EncodeQueryText(const QString& query, const char* encoding);

// The keywords of the four fields of the advanced search.
struct AdvancedKeywords {
    QString allWords;
    QString exactPhrase;
    QString atLeastOne;
    QString without;
};

// The whole address of a search for the typed text: SearchURL + the encoded KeywordsToQuery.
// A text that cannot be encoded in the chosen encoding goes as UTF-8, and the address then says
// "utf-8" instead of that encoding. The kinds 6 and 7 always send UTF-8.
QString SearchAddress(int kind, const QString& text, const SearchParameters& parameters);
// The advanced search (kinds 1 to 3): the prefix, then as_q, btnG, as_epq, as_oq and as_eq
// with the converted fields (each KeywordsToQuery already applied by the caller).
QString AdvancedSearchAddress(int kind, const AdvancedKeywords& converted, const SearchParameters& parameters);

// Whether the address is the result of a site search: it begins, compared without case, with
// SearchURL(1) + "site:" (or the same prefix in UTF-8) and has a "+" after that.
bool IsSiteSearchURL(const QString& address, const SearchParameters& parameters);
// The site search for the text from the page at `address`: on a site-search result the same
// site with the new keywords (the address up to its first "+" after the prefix, then the
// query); elsewhere SearchURL(1) + "site:" + the address's host + "+" + the query. Empty when
// the address has no host and is no site-search result.
QString SiteSearchAddress(const QString& address, const QString& text, const SearchParameters& parameters);
// Whether a site search from the page at `address` makes sense: it has a host that is not the
// search service's own (a host containing "google." or the SearchServer), or it is a site-search
// result.
bool CanSearchSite(const QString& address, const SearchParameters& parameters);
