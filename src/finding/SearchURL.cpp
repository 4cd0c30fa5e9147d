#include "finding/SearchURL.h"

#include "finding/UpLevel.h"

#include <QByteArray>
#include <QStringEncoder>
#include <array>
#include <optional>

namespace {

constexpr std::array<SearchTableEntry, 81> kLanguages{{
    {"af", "Afrikaans"}, {"sq", "Albanian"}, {"am", "Amharic"}, {"ar", "Arabic"}, {"az", "Azerbaijani"},
    {"eu", "Basque"}, {"be", "Belarusian"}, {"bn", "Bengali"}, {"bh", "Bihari"}, {"bs", "Bosnian"},
    {"bg", "Bulgarian"}, {"ca", "Catalan"}, {"zh-CN", "Chinese Simplified"}, {"zh-TW", "Chinese Traditional"},
    {"hr", "Croatian"}, {"cs", "Czech"}, {"da", "Danish"}, {"nl", "Dutch"}, {"en", "English"},
    {"eo", "Esperanto"}, {"et", "Estonian"}, {"fo", "Faroese"}, {"fi", "Finnish"}, {"fr", "French"},
    {"fy", "Frisian"}, {"gl", "Galician"}, {"ka", "Georgian"}, {"de", "German"}, {"el", "Greek"},
    {"gu", "Gujarati"}, {"iw", "Hebrew"}, {"hi", "Hindi"}, {"hu", "Hungarian"}, {"is", "Icelandic"},
    {"id", "Indonesian"}, {"ia", "Interlingua"}, {"ga", "Irish"}, {"it", "Italian"}, {"ja", "Japanese"},
    {"jw", "Javanese"}, {"kn", "Kannada"}, {"ko", "Korean"}, {"la", "Latin"}, {"lv", "Latvian"},
    {"lt", "Lithuanian"}, {"mk", "Macedonian"}, {"ms", "Malay"}, {"ml", "Malayalam"}, {"mt", "Maltese"},
    {"mr", "Marathi"}, {"ne", "Nepali"}, {"no", "Norwegian"}, {"nn", "Norwegian (Nynorsk)"},
    {"oc", "Occitan"}, {"fa", "Persian"}, {"pl", "Polish"}, {"pt", "Portuguese"},
    {"pt-PT", "Portuguese (Portugal)"}, {"pa", "Punjabi"}, {"ro", "Romanian"}, {"ru", "Russian"},
    {"gd", "Scots Gaelic"}, {"sr", "Serbian"}, {"si", "Sinhalese"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
    {"es", "Spanish"}, {"su", "Sundanese"}, {"sw", "Swahili"}, {"sv", "Swedish"}, {"tl", "Tagalog"},
    {"ta", "Tamil"}, {"te", "Telugu"}, {"th", "Thai"}, {"ti", "Tigrinya"}, {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"ur", "Urdu"}, {"uz", "Uzbek"}, {"vi", "Vietnamese"}, {"cy", "Welsh"},
}};

constexpr std::array<SearchTableEntry, 15> kEncodings{{
    {"windows-1256", "Arabic"},
    {"windows-1257", "Baltic"},
    {"windows-1250", "Central European"},
    {"gb2312", "Chinese Simplified"},
    {"big5", "Chinese Traditional"},
    {"windows-1251", "Cyrillic"},
    {"utf-8", "English"},
    {"windows-1253", "Greek"},
    {"windows-1255", "Hebrew"},
    {"euc-jp", "Japanese"},
    {"euc-kr", "Korean"},
    {"windows-874", "Thai"},
    {"windows-1254", "Turkish"},
    {"windows-1258", "Vietnamese"},
    {"Windows-1252", "Western European"},
}};

// The path after the host of the kinds 1 to 5.
const char* kindPath(int kind)
{
    switch (kind) {
    case SearchKind::Images: return "/images?";
    case SearchKind::Groups: return "/groups?";
    case SearchKind::Directory: return "/search?&cat=gwd%2FTop&";
    case SearchKind::News: return "/news?";
    default: return "/search?";
    }
}

bool isFixedEndpoint(int kind)
{
    return kind == SearchKind::Lyrics || kind == SearchKind::Software;
}

// Bytes that stand for themselves in a query value: the unreserved characters, the "+" that
// the service reads as a space between words, and the delimiters that end nothing there.
bool keptAsIs(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-': case '.': case '_': case '~': case '+':
    case '!': case '$': case '\'': case '(': case ')': case '*': case ',': case ';': case ':': case '@':
    case '/': case '?':
        return true;
    default:
        return false;
    }
}

std::optional<QString> encodeQuery(const QString& query, const char* encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    const QByteArray bytes = encoder.encode(query);
    if (encoder.hasError())
        return std::nullopt;
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            out += QLatin1Char(char(c));
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[c >> 4]);
            out += QLatin1Char(kHex[c & 0x0F]);
        }
    }
    return out;
}

QString encodeUtf8(const QString& query)
{
    // UTF-8 has a form for every character; a lone surrogate half becomes a replacement.
    if (auto encoded = encodeQuery(query, "utf-8"))
        return *encoded;
    return encodeQuery(QString::fromUtf8(query.toUtf8()), "utf-8").value_or(QString());
}

SearchParameters inUtf8(SearchParameters parameters)
{
    parameters.encoding = kUtf8SearchEncoding;
    return parameters;
}

// Which prefix a site-search result begins with: the chosen encoding's, or the UTF-8 one that
// a text without a form in that encoding got; and where its keywords begin.
struct SiteResult {
    SearchParameters parameters;
    qsizetype keywordsAt = -1;  // just after the first "+" after the prefix
};

std::optional<SiteResult> siteResult(const QString& address, const SearchParameters& parameters)
{
    for (const SearchParameters& candidate : {parameters, inUtf8(parameters)}) {
        const QString prefix = SearchURL(SearchKind::Web, candidate) + QStringLiteral("site:");
        if (!address.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const qsizetype plus = address.indexOf(QLatin1Char('+'), prefix.size());
        if (plus >= 0)
            return SiteResult{candidate, plus + 1};
    }
    return std::nullopt;
}

}  // namespace

std::span<const SearchTableEntry> SearchLanguages()
{
    return kLanguages;
}

std::span<const SearchTableEntry> SearchEncodings()
{
    return kEncodings;
}

SearchParameters SearchParameters::from(const QString& server, int language, int encoding, int defaultEncoding)
{
    SearchParameters p;
    const QString host = server.trimmed();
    p.server = host.isEmpty() ? QString::fromLatin1(kDefaultSearchServer) : host;
    p.language = language >= 0 && language < int(kLanguages.size()) ? language : kDefaultSearchLanguage;
    const auto inRange = [](int index) { return index >= 0 && index < int(kEncodings.size()); };
    p.encoding = inRange(encoding) ? encoding : inRange(defaultEncoding) ? defaultEncoding : kUtf8SearchEncoding;
    return p;
}

const char* SearchParameters::encodingName() const
{
    return kEncodings.at(encoding >= 0 && encoding < int(kEncodings.size()) ? encoding : kUtf8SearchEncoding).value;
}

QString SearchURL(int kind, const SearchParameters& parameters)
{
    if (kind == SearchKind::Lyrics)
        return QString::fromLatin1(kLyricsSearchEndpoint);
    if (kind == SearchKind::Software)
        return QString::fromLatin1(kSoftwareSearchEndpoint);
    const int language =
        parameters.language >= 0 && parameters.language < int(kLanguages.size()) ? parameters.language
                                                                                 : kDefaultSearchLanguage;
    const QString encoding = QString::fromLatin1(parameters.encodingName());
    return QStringLiteral("http://") + parameters.server + QLatin1String(kindPath(kind)) + QStringLiteral("hl=")
           + QLatin1String(kLanguages.at(language).value) + QStringLiteral("&ie=") + encoding
           + QStringLiteral("&oe=") + encoding + QStringLiteral("&q=");
}

QString KeywordsToQuery(const QString& text)
{
    QString query = text;
    bool inPhrase = false;
    for (QChar& c : query) {
        if (c == QLatin1Char('"'))
            inPhrase = !inPhrase;
        else if (c == QLatin1Char(' ') && !inPhrase)
            c = QLatin1Char('+');
    }
    return query;
}

QString EncodeQueryText(const QString& query, const char* encoding)
{
    return encodeQuery(query, encoding).value_or(QString());
}

QString SearchAddress(int kind, const QString& text, const SearchParameters& parameters)
{
    const QString query = KeywordsToQuery(text);
    if (isFixedEndpoint(kind))
        return SearchURL(kind, parameters) + encodeUtf8(query);
    if (auto encoded = encodeQuery(query, parameters.encodingName()))
        return SearchURL(kind, parameters) + *encoded;
    return SearchURL(kind, inUtf8(parameters)) + encodeUtf8(query);
}

QString AdvancedSearchAddress(int kind, const AdvancedKeywords& converted, const SearchParameters& parameters)
{
    const auto build = [&](const SearchParameters& p, auto&& encode) -> std::optional<QString> {
        const auto all = encode(converted.allWords, p);
        const auto phrase = encode(converted.exactPhrase, p);
        const auto one = encode(converted.atLeastOne, p);
        const auto without = encode(converted.without, p);
        if (!all || !phrase || !one || !without)
            return std::nullopt;
        return SearchURL(kind, p) + QStringLiteral("&as_q=") + *all + QStringLiteral("&btnG=Google+Search&as_epq=")
               + *phrase + QStringLiteral("&as_oq=") + *one + QStringLiteral("&as_eq=") + *without;
    };
    const auto chosen = [](const QString& field, const SearchParameters& p) {
        return encodeQuery(field, p.encodingName());
    };
    if (auto address = build(parameters, chosen))
        return *address;
    const auto utf8 = [](const QString& field, const SearchParameters&) {
        return std::optional<QString>(encodeUtf8(field));
    };
    return build(inUtf8(parameters), utf8).value_or(QString());
}

bool IsSiteSearchURL(const QString& address, const SearchParameters& parameters)
{
    return siteResult(address, parameters).has_value();
}

QString SiteSearchAddress(const QString& address, const QString& text, const SearchParameters& parameters)
{
    const QString query = KeywordsToQuery(text);
    if (const auto result = siteResult(address, parameters)) {
        const QString sameSite = address.left(result->keywordsAt);
        if (auto encoded = encodeQuery(query, result->parameters.encodingName()))
            return sameSite + *encoded;
        // The new keywords have no form in that page's encoding: the same site, asked in UTF-8.
        const QString prefix = SearchURL(SearchKind::Web, result->parameters) + QStringLiteral("site:");
        const QString site = sameSite.mid(prefix.size());
        return SearchURL(SearchKind::Web, inUtf8(parameters)) + QStringLiteral("site:") + site + encodeUtf8(query);
    }
    const QString host = HostOfURL(address);
    if (host.isEmpty())
        return QString();
    const QString siteQuery = QStringLiteral("site:") + host + QLatin1Char('+') + query;
    if (auto encoded = encodeQuery(siteQuery, parameters.encodingName()))
        return SearchURL(SearchKind::Web, parameters) + *encoded;
    return SearchURL(SearchKind::Web, inUtf8(parameters)) + encodeUtf8(siteQuery);
}

bool CanSearchSite(const QString& address, const SearchParameters& parameters)
{
    if (IsSiteSearchURL(address, parameters))
        return true;
    const QString host = HostOfURL(address).toLower();
    return !host.isEmpty() && !host.contains(QLatin1String("google."))
           && host != parameters.server.toLower();
}
