#include "mainwindow/ViewCommands.h"

#include "app/CommandTable.h"
#include "app/SettingsStore.h"
#include "mainwindow/MenuCommands.h"
#include "mainwindow/ToolbarDock.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"
#include "platform/Shell.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QToolBar>
#include <QUrl>

ViewCommands::ViewCommands(CommandTable& commands, PageManager& pages, Bars bars, ShellOpener* shell,
                           QString programFolder, std::function<QString()> languageFile, QObject* parent)
    : QObject(parent),
      m_commands(commands),
      m_pages(pages),
      m_bars(std::move(bars)),
      m_shell(shell),
      m_programFolder(std::move(programFolder)),
      m_languageFile(std::move(languageFile))
{
    // The menu holders are enabled and do nothing.
    for (const char* holder : {"actMFile", "actMEdit", "actMView", "actMNavigation", "actMGroups", "actMFavorites",
                               "actMTools", "actMWindows", "actMHelp", "actDummyNew", "actRecents",
                               "actDummyImportExport", "actTextSize", "actEncoding", "actDummyARC", "actDummyARA",
                               "actAddToGroup", "actMailMenu", "actClearRecords", "actDummyProxy",
                               "actDummyInterfaceLanguage"})
        m_commands.onExecute(holder, [] {});

    bindBar("actStandardButtons", "tbtButtons", "ButtonsBar");
    bindBar("actAddressBar", "tbtAddressBar", "AddressBar");
    bindBar("actTabsBar", "tbtTabs", "TabsBar");
    bindBar("actStatusBar", "tbtStatus", "StatusBar");
    bindBar("actSearchBar", "tbtSearchBar", "SearchBar");
    // The links bar of the favorites.
    bindBar("actLinksBar", "tbtLinks", "Linksbar");

    for (const char* name : {"actTSLargest", "actTSLarger", "actTSMedium", "actTSSmaller", "actTSSmallest"}) {
        QAction* command = m_commands.action(QString::fromLatin1(name));
        if (!command)
            continue;
        const int level = command->data().toInt();
        m_commands.onExecute(name, [this, level] { actZoomExecute(level); });
        m_commands.onUpdate(name, [this, level](QAction& a) {
            const bool has = activeHasDocument();
            a.setEnabled(has);
            if (has)
                a.setChecked(m_pages.activePage()->WB()->zoomLevel() == level);
        });
    }
    if (QAction* medium = m_commands.action("actTSMedium"))
        medium->setChecked(true);
    // One text size is checked at a time.
    auto* sizes = new QActionGroup(this);
    for (const char* name : {"actTSLargest", "actTSLarger", "actTSMedium", "actTSSmaller", "actTSSmallest"})
        if (QAction* a = m_commands.action(QString::fromLatin1(name)))
            sizes->addAction(a);

    for (const char* name : {"actLEnglish", "actLCentralEuropean", "actLWesternEuropean", "actLChineseSimplified",
                             "actLChineseTraditional", "actLJapanese", "actLKorean", "actLThai", "actLArabic",
                             "actLBaltic", "actLCyrillic", "actLGreek", "actLHebrew", "actLTurkish",
                             "actLVietnamese"}) {
        QAction* command = m_commands.action(QString::fromLatin1(name));
        if (!command)
            continue;
        const int number = command->data().toInt();
        m_commands.onExecute(name, [this, number] { actEncodingExecute(number); });
        m_commands.onUpdate(name, [this](QAction& a) { a.setEnabled(activeHasDocument()); });
    }

    m_commands.onExecute("actHelp", [this] { actHelpExecute(); });
    m_commands.onExecute("actOBrowserHOME", [this] { actOBrowserHOMEExecute(); });
    m_commands.onExecute("actComments", [this] { actCommentsExecute(); });
}

void ViewCommands::bindBar(const char* command, const char* barName, const char* key)
{
    QToolBar* bar = m_bars.byName.value(QString::fromLatin1(barName));
    if (!bar)
        return;
    ToolbarDock* dock = static_cast<QMainWindow*>(bar->parentWidget())->toolBarArea(bar) == Qt::BottomToolBarArea
                            ? m_bars.bottom
                            : m_bars.top;
    const QString settingKey = QString::fromLatin1(key);
    m_commands.onExecute(command, [this, bar, dock, settingKey, command] {
        // The check mark has already flipped: it is the new state.
        const bool shown = m_commands.action(QString::fromLatin1(command))->isChecked();
        dock->setBarVisible(bar, shown);
        WriteSetting(settingKey, YesNo(shown));
    });
    m_commands.onUpdate(command, [bar, dock](QAction& a) { a.setChecked(dock->barVisible(bar)); });
}

bool ViewCommands::activeHasDocument() const
{
    TfrmPage* page = m_pages.activePage();
    return page && page->WB()->hasDocument();
}

void ViewCommands::actZoomExecute(int level)
{
    if (!activeHasDocument())
        return;
    Engine* engine = m_pages.activePage()->WB();
    const auto [lowest, highest] = engine->zoomRange();
    engine->setZoomLevel(qBound(lowest, level, highest));
    m_commands.requestUpdate();
}

void ViewCommands::actEncodingExecute(int number)
{
    if (!activeHasDocument() || number < 0 || number >= EncodingCharsets().size())
        return;
    m_pages.activePage()->WB()->reloadWithCharset(EncodingCharsets().at(number));
}

void ViewCommands::actHelpExecute()
{
    if (m_shell)
        m_shell->open(QUrl::fromLocalFile(m_programFolder + QString::fromLatin1(ProductSite::HelpFile)));
}

void ViewCommands::actOBrowserHOMEExecute()
{
    const bool chinese = m_languageFile && m_languageFile() == QLatin1String("chs.lng");
    m_pages.CreatePage(false, true)->NavigatePage(
        QString::fromLatin1(chinese ? ProductSite::Chinese : ProductSite::Main));
}

void ViewCommands::actCommentsExecute()
{
    if (m_shell)
        m_shell->open(QUrl(QString::fromLatin1(ProductSite::Comments)));
}
