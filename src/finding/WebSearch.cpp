#include "finding/WebSearch.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "finding/KeywordFile.h"
#include "finding/SearchBar.h"
#include "finding/SearchKeywords.h"
#include "finding/SearchPanel.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/Prompts.h"

#include <QAction>
#include <QGuiApplication>

namespace {
struct KindCommand {
    const char* name;
    int kind;
};
const KindCommand kKindCommands[] = {
    {"actSearchWeb", SearchKind::Web},          {"actSearchImages", SearchKind::Images},
    {"actSearchGroups", SearchKind::Groups},    {"actSearchDirs", SearchKind::Directory},
    {"actSearchNews", SearchKind::News},        {"actSearchLyrics", SearchKind::Lyrics},
    {"actSearchSofts", SearchKind::Software},
};
}  // namespace

WebSearch::WebSearch(SearchKeywords& keywords, SearchBar& bar, SearchPanel& panel, QObject* parent)
    : QObject(parent), m_keywords(keywords), m_bar(bar), m_panel(panel)
{
}

void WebSearch::attach(const Services& services)
{
    m_services = services;
    connect(&m_bar, &SearchBar::enterPressed, this, [this](Qt::KeyboardModifiers modifiers) {
        if (!m_bar.text().isEmpty())
            actSearchExecute(SearchKind::Web, modifiers);
    });
    connect(&m_panel, &SearchPanel::normalSearchRequested, this, &WebSearch::xpbNSearchClick);
    connect(&m_panel, &SearchPanel::advancedSearchRequested, this, &WebSearch::xpbASearchClick);
    connect(&m_panel, &SearchPanel::showResultsInNewPageChanged, this,
            [](bool on) { WriteSetting(QStringLiteral("OpenNewforSearch"), YesNo(on)); });
    connect(&m_panel, &SearchPanel::pageChanged, this,
            [](const QString& name) { WriteSetting(QStringLiteral("SearchPage"), name); });

    CommandTable* commands = services.commands;
    if (!commands)
        return;
    for (const KindCommand& command : kKindCommands) {
        const int kind = command.kind;
        commands->onExecute(command.name, [this, kind] { actSearchExecute(kind, held()); });
    }
    commands->onUpdate("actSearchWeb", [this](QAction& a) { a.setEnabled(!m_bar.text().isEmpty()); });
    commands->onExecute("actSearchSite", [this] { actSearchSiteExecute(held()); });
    commands->onUpdate("actSearchSite", [this](QAction& a) {
        const QString address = m_services.addressText ? m_services.addressText() : QString();
        a.setEnabled(!m_bar.text().isEmpty() && CanSearchSite(address, m_parameters));
    });
    // Clearing the keywords is one of the privacy cleaners; the main window gives it ClearKeywords.
    commands->onExecute("actResetSearch", [this] { actResetSearchExecute(); });
    // The buttons follow the text as it is typed.
    connect(&m_bar, &SearchBar::textChanged, commands, &CommandTable::requestUpdate);
    m_bar.attach(*commands);
    m_panel.attach(*commands);
}

void WebSearch::LoadSettings()
{
    const SearchParameters read = SearchParameters::from(ReadSetting(QStringLiteral("SearchServer")),
                                                         m_parameters.language, m_parameters.encoding,
                                                         m_parameters.encoding);
    m_parameters.server = read.server;
    m_newSearch = ReadBool(QStringLiteral("NewSearch"));
    m_panel.setShowResultsInNewPage(ReadBool(QStringLiteral("OpenNewforSearch")));
    m_panel.setPageName(ReadSetting(QStringLiteral("SearchPage")));
}

void WebSearch::ReadSearchParameters()
{
    const int language = ReadInt(QStringLiteral("SearchLang"));
    const int encoding = ReadInt(QStringLiteral("SearchEncode"));
    m_parameters = SearchParameters::from(m_parameters.server, language, encoding,
                                          CurrentSettingDefaultsContext().searchEncoding);
    // A keyword file of an older system is in the code page of the same language.
    m_keywords.setFileCodePage(KeywordFileCodePage(m_parameters.encoding));
}

QString WebSearch::keywordText() const
{
    return m_bar.text();
}

Qt::KeyboardModifiers WebSearch::held() const
{
    return m_services.pages ? m_services.pages->heldModifiers() : QGuiApplication::queryKeyboardModifiers();
}

bool WebSearch::searchable(qsizetype length)
{
    if (length <= kMaxSearchTextChars)
        return true;
    if (m_services.prompts)
        m_services.prompts->inform(m_services.window,
                                   MessageText("sSearchTooLong").arg(length).arg(kMaxSearchTextChars));
    return false;
}

void WebSearch::open(const QString& url, bool newPage)
{
    PageManager* pages = m_services.pages;
    if (!pages || url.isEmpty())
        return;
    TfrmPage* page = pages->activePage();
    if (newPage || !page)
        page = pages->CreatePage(false, true);
    if (page)
        page->NavigatePage(url);
}

bool WebSearch::searchBarOpensNewPage(Qt::KeyboardModifiers held) const
{
    return m_newSearch || held.testFlag(Qt::ShiftModifier);
}

bool WebSearch::panelOpensNewPage() const
{
    return m_panel.showResultsInNewPage();
}

void WebSearch::actSearchExecute(int kind, Qt::KeyboardModifiers held)
{
    const QString text = m_bar.text();
    if (!searchable(text.size()))
        return;
    open(SearchAddress(kind, text, m_parameters), searchBarOpensNewPage(held));
    m_keywords.AddKeyword(text);
}

void WebSearch::actSearchSiteExecute(Qt::KeyboardModifiers held)
{
    const QString text = m_bar.text();
    const QString address = m_services.addressText ? m_services.addressText() : QString();
    if (text.isEmpty() || !searchable(text.size()))
        return;
    const QString url = SiteSearchAddress(address, text, m_parameters);
    if (url.isEmpty())
        return;
    open(url, searchBarOpensNewPage(held));
    m_keywords.AddKeyword(text);
}

void WebSearch::xpbNSearchClick()
{
    const QString text = m_panel.normalText();
    if (text.isEmpty() || !searchable(text.size()))
        return;
    open(SearchAddress(m_panel.normalKind(), text, m_parameters), panelOpensNewPage());
    m_keywords.AddKeyword(text);
}

void WebSearch::xpbASearchClick()
{
    const AdvancedKeywords typed = m_panel.advancedText();
    const AdvancedKeywords converted{KeywordsToQuery(typed.allWords), KeywordsToQuery(typed.exactPhrase),
                                     KeywordsToQuery(typed.atLeastOne), KeywordsToQuery(typed.without)};
    const QStringList fields{converted.allWords, converted.exactPhrase, converted.atLeastOne, converted.without};
    qsizetype length = 0;
    bool any = false;
    for (const QString& field : fields) {
        length += field.size();
        any = any || !field.isEmpty();
    }
    if (!any || !searchable(length))
        return;
    open(AdvancedSearchAddress(m_panel.advancedKind(), converted, m_parameters), panelOpensNewPage());
    // Each field as converted, so that a recorded advanced keyword has "+" between its words.
    for (const QString& field : fields)
        m_keywords.AddKeyword(field);
}

QString WebSearch::QuickSearchURL(const QString& text)
{
    if (!searchable(text.size()))
        return QString();
    return SearchAddress(SearchKind::Web, text, m_parameters);
}

void WebSearch::actClearSearchKeywordsExecute()
{
    if (m_services.prompts && !m_services.prompts->askYesNo(m_services.window, MessageText("scfmClearPasswords")))
        return;
    m_keywords.ClearKeywords();
}

void WebSearch::actResetSearchExecute()
{
    m_panel.actResetSearchExecute();
}
