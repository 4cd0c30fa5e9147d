/*
 * Fills the language submenu from a fixed set of commands and from the .lng files found in the
 * folder, and switches the language when one is picked. The handlers take the file name from the
 * action's status tip, so that text has to stay the bare file name. registerCommands comes first,
 * because a rebuild skips rows whose command does not exist; after that each opening of the menu
 * rebuilds it. Marks of the commands are set by their update handler, while items made for other
 * files are marked here by hand.
 */
#include "mainwindow/LanguageMenu.h"

#include "app/CommandTable.h"
#include "app/InterfaceLanguage.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "app/TextHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSet>

namespace {
// name, caption, hint (the language file), shortcut, image, tag, group, auto-check; menu order.
const CommandRow kRows[] = {
    {"actILArabic", "Arabic", "ara.lng", "", "", 0, 0, true},
    {"actILBulgarian", "Bulgarian", "bul.lng", "", "", 0, 0, true},
    {"actILCatalan", "Catalan", "cat.lng", "", "", 0, 0, true},
    {"actILChineseS", "Chinese Simplified", "chs.lng", "", "", 0, 0, true},
    {"actILChineseT", "Chinese Traditional", "cht.lng", "", "", 0, 0, true},
    {"actILCzech", "Czech", "cze.lng", "", "", 0, 0, true},
    {"actILDanish", "Danish", "dan.lng", "", "", 0, 0, true},
    {"actILDutch", "Dutch", "dut.lng", "", "", 0, 0, true},
    {"actILEnglish", "English", "eng.lng", "", "", 0, 0, true},
    {"actILFinnish", "Finnish", "fin.lng", "", "", 0, 0, true},
    {"actILFrench", "French", "fre.lng", "", "", 0, 0, true},
    {"actILGerman", "German", "ger.lng", "", "", 0, 0, true},
    {"actILGreek", "Greek", "gre.lng", "", "", 0, 0, true},
    {"actILHebrew", "Hebrew", "heb.lng", "", "", 0, 0, true},
    {"actILHungarian", "Hungarian", "hun.lng", "", "", 0, 0, true},
    {"actILItalian", "Italian", "ita.lng", "", "", 0, 0, true},
    {"actILJapanese", "Japanese", "jpn.lng", "", "", 0, 0, true},
    {"actILKorean", "Korean", "kor.lng", "", "", 0, 0, true},
    {"actILNorwegian", "Norwegian", "nor.lng", "", "", 0, 0, true},
    {"actILPolish", "Polish", "pol.lng", "", "", 0, 0, true},
    {"actILPortuguese", "Portuguese", "por.lng", "", "", 0, 0, true},
    {"actILRomanian", "Romanian", "rom.lng", "", "", 0, 0, true},
    {"actILRussian", "Russian", "rus.lng", "", "", 0, 0, true},
    {"actILCroatian", "Croatian", "cro.lng", "", "", 0, 0, true},
    {"actILSlovak", "Slovak", "slk.lng", "", "", 0, 0, true},
    // The one language command that does not flip its own check mark.
    {"actILSlovenian", "Slovenian", "slo.lng", "", "", 0, 0, false},
    {"actILSpanish", "Spanish", "spa.lng", "", "", 0, 0, true},
    {"actILSwedish", "Swedish", "swe.lng", "", "", 0, 0, true},
    {"actILThai", "Thai", "tha.lng", "", "", 0, 0, true},
    {"actILTurkish", "Turkish", "tur.lng", "", "", 0, 0, true},
    {"actILUkrainian", "Ukrainian", "ukr.lng", "", "", 0, 0, true},
    {"actILVietnamese", "Vietnamese", "vna.lng", "", "", 0, 0, true},
};

// The language files of the folder by their exact names.
QSet<QString> filesInFolder()
{
    QSet<QString> names;
    const QString folder = LanguageFolder();
    // QDir takes an empty path as the current directory, so without this return unrelated files
    // there could be listed.
    if (folder.isEmpty())
        return names;
    // The filter ignores case but the names keep theirs: a file GER.LNG is found, yet does not
    // match ger.lng and is listed among the other files.
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.lng")}, QDir::Files | QDir::Readable);
    for (const QFileInfo& file : files)
        names.insert(file.fileName());
    return names;
}
}  // namespace

// The menu may be null: the commands can still be registered, and a rebuild does nothing. The
// command table is held by reference and must outlive this object's use of it.
LanguageMenu::LanguageMenu(CommandTable& commands, QMenu* menu, QWidget* window,
                           std::function<void(const QString&)> changed, QObject* parent)
    : QObject(parent), m_commands(commands), m_menu(menu), m_window(window), m_changed(std::move(changed))
{
    // Files added to the folder meanwhile show when the menu opens.
    if (m_menu)
        connect(m_menu, &QMenu::aboutToShow, this, &LanguageMenu::RebuildLanguageMenu);
}

void LanguageMenu::registerCommands()
{
    m_commands.add(kRows);
    // It shows its check mark as the others do; only its handler sets it.
    if (QAction* slovenian = m_commands.action(QStringLiteral("actILSlovenian")))
        slovenian->setCheckable(true);
    for (const CommandRow& row : kRows) {
        QAction* command = m_commands.action(QString::fromLatin1(row.name));
        if (!command)
            continue;
        // The action is captured because the execute handler reads the file name from it.
        m_commands.onExecute(row.name, [this, command] { actInterfaceLanguageExecute(command); });
        m_commands.onUpdate(row.name, [this](QAction& a) { actInterfaceLanguageUpdate(a); });
    }
    // Its menu item names the three languages the file serves; the command keeps its caption.
    if (QAction* croatian = m_commands.action(QStringLiteral("actILCroatian"))) {
        m_croatianItem = new QAction(tr("Serbian/Bosnian/Croatian"), this);
        m_croatianItem->setObjectName("actILCroatianItem");
        m_croatianItem->setCheckable(true);
        m_croatianItem->setToolTip(croatian->toolTip());
        m_croatianItem->setStatusTip(croatian->statusTip());
        // A click on the item is handed to the command, so the switch runs through the one execute
        // handler.
        connect(m_croatianItem, &QAction::triggered, croatian, [croatian] {
            if (croatian->isEnabled())
                croatian->trigger();
        });
        // State flows one way, from the command to its item. Setting the item does not touch the
        // command, so the two cannot set each other off in a loop.
        const auto follow = [this, croatian] {
            m_croatianItem->setChecked(croatian->isChecked());
            m_croatianItem->setEnabled(croatian->isEnabled());
        };
        connect(croatian, &QAction::changed, m_croatianItem, follow);
        connect(croatian, &QAction::toggled, m_croatianItem, follow);
        // The signals tell only of later changes, so the state at the start is copied here.
        follow();
    }
    RebuildLanguageMenu();
}

void LanguageMenu::RebuildLanguageMenu()
{
    if (!m_menu)
        return;
    // clear() deletes only actions the menu itself owns, such as the separator. The commands
    // survive to be added again.
    m_menu->clear();
    // The file items are children of this object, so they would pile up with each opening if not
    // deleted here. They go at once, so a rebuild must not be started from the handler of one of
    // them, which includes the changed callback.
    qDeleteAll(m_fileItems);
    m_fileItems.clear();

    QSet<QString> files = filesInFolder();
    for (const CommandRow& row : kRows) {
        const QString file = QString::fromLatin1(row.hint);
        const bool english = file == QLatin1String(kEnglishLanguageFile);
        // remove() both tests for the file and strikes it off, so what is left after the loop has
        // no row of its own. It has to stand before the test for English: the other way round
        // eng.lng would stay in the set and be listed a second time.
        if (!files.remove(file) && !english)
            continue;
        QAction* command = m_commands.action(QString::fromLatin1(row.name));
        if (!command)
            continue;
        m_menu->addAction(command == m_commands.action(QStringLiteral("actILCroatian")) && m_croatianItem
                              ? m_croatianItem
                              : command);
    }
    // Files of languages no command names, by their names.
    QStringList others(files.begin(), files.end());
    // A QSet has no fixed order; without sorting the items could change places between openings.
    others.sort(Qt::CaseInsensitive);
    if (!others.isEmpty())
        m_menu->addSeparator();
    for (const QString& file : std::as_const(others)) {
        // A file's name shows as it is: each "&" doubled, no access key.
        auto* item = new QAction(ShortenForMenu(QFileInfo(file).completeBaseName(), 0), this);
        // The count is taken before the item is appended, so the names run actILFile0, actILFile1
        // and on in sorted order.
        item->setObjectName(QStringLiteral("actILFile") + QString::number(m_fileItems.size()));
        item->setToolTip(file);
        // The handler needs the full file name, while the text drops the last suffix: my.lang.lng
        // shows as my.lang.
        item->setStatusTip(file);
        item->setCheckable(true);
        // No update handler is registered for these items, so the mark is set as they are made.
        item->setChecked(file == CurrentLanguageFile());
        connect(item, &QAction::triggered, this, [this, item] { actInterfaceLanguageExecute(item); });
        m_menu->addAction(item);
        m_fileItems << item;
    }
}

void LanguageMenu::actInterfaceLanguageExecute(QAction* sender)
{
    if (!sender)
        return;
    const QString file = sender->statusTip();
    // This comes before the callback and the translation: TranslateForm is given no file name, so
    // the current one must already be the new one.
    SetCurrentLanguageFile(file);
    WriteSetting(Key::LangFile, file);
    if (m_changed)
        m_changed(file);
    TranslateForm(m_window, true);
    // A click flips the mark of the clicked item alone. Setting all of them by file clears the
    // previous one and checks the current one again if it was picked twice.
    for (QAction* item : std::as_const(m_fileItems))
        item->setChecked(item->statusTip() == file);
    // The commands' marks are left to their update handler, which this asks for.
    m_commands.requestUpdate();
}

// Puts right what a click did to the mark: with ger.lng current, picking German again unchecks the
// action, and the next update checks it.
void LanguageMenu::actInterfaceLanguageUpdate(QAction& command)
{
    // Exact, as the file name was stored.
    command.setChecked(command.statusTip() == CurrentLanguageFile());
}
