#include "mainwindow/Skins.h"

#include "app/AccessKeys.h"
#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "app/SettingsStore.h"
#include "app/TextHelpers.h"
#include "mainwindow/SkinStyle.h"
#include "mainwindow/SkinThemes.h"
#include "platform/Prompts.h"
#include "platform/SafeFile.h"
#include "platform/WindowColours.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QToolBar>
#include <algorithm>

namespace {
// name, caption, hint (the theme), shortcut, image, tag, group, auto-check
const CommandRow kSkinRows[] = {
    {"actSkinMonaiXP", "Monai XP", "MonaiXP", "", "", 0, 1509, true},
    {"actSkinNexos", "Nexos", "Nexos", "", "", 0, 1509, true},
    {"actSkinOfficeAdaptive", "Office Adaptive", "Office11Adaptive", "", "", 0, 1509, true},
    {"actSkinOfficeXP", "Office XP", "OfficeXP", "", "", 0, 1509, true},
    {"actSkinStripes", "Stripes", "MonaiXP", "", "", 0, 1509, true},
    {"actSkinTristan", "Tristan", "Tristan2", "", "", 0, 1509, true},
};
// The menu's fixed items: the six skins and the separator before the file skins.
constexpr int kFixedItems = 7;

// The skin an item names: a file skin's name is its data (its caption doubles each "&"), a
// skin command's is its caption without the access key a menu gave it.
QString SkinName(const QAction& item)
{
    const QVariant name = item.data();
    return name.typeId() == QMetaType::QString ? name.toString() : CommandCaption(item);
}

// A name from the settings or a menu that could leave the Skins folder is no file skin.
bool IsPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// Only these roles become the widget's own: the others keep following the theme. (A copy of the
// widget's palette would carry every role of the theme's palette as its own.)
void SetRoles(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, const QColor& colour)
{
    QPalette p;
    for (QPalette::ColorRole role : roles)
        p.setColor(role, colour);
    widget->setPalette(p);
}
}  // namespace

Skins::Skins(const Services& services, QObject* parent)
    : QObject(parent),
      m_services(services),
      m_textColour(WindowColour::clBtnText),
      m_gaugeColour(WindowColour::clHighlight)
{
    m_docks = new SkinDocks(m_services.window);
}

void Skins::registerCommands()
{
    CommandTable& commands = *m_services.commands;
    commands.add(kSkinRows);
    for (const CommandRow& row : kSkinRows) {
        QAction* command = commands[row.name];
        commands.onExecute(row.name, [this, command] { SkinClick(command); });
        commands.onUpdate(row.name, [this](QAction& a) { SkinUpdate(a); });
        if (m_services.mSkins)
            m_services.mSkins->addAction(command);
    }
    if (QMenu* menu = m_services.mSkins) {
        menu->addSeparator()->setObjectName("TBXSeparatorItem60");
        // Opening the submenu runs its command, which lists the file skins.
        connect(menu, &QMenu::aboutToShow, this, &Skins::RebuildSkinMenu);
    }
    commands.onExecute("actDummySkins", [this] { RebuildSkinMenu(); });
}

QString Skins::skinFilePath(const QString& name) const
{
    if (!IsPlainName(name))
        return {};
    for (const QString& folder : {m_services.profileFolder, m_services.programFolder}) {
        if (folder.isEmpty())
            continue;
        const QString path = folder + QStringLiteral("Skins/") + name + QStringLiteral(".skn");
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

bool Skins::ApplySkin(const QString& requested, bool fromUser)
{
    CommandTable& commands = *m_services.commands;
    const auto caption = [&](const char* command) { return CommandCaption(*commands[command]); };
    const auto theme = [&](const char* command) { return commands[command]->statusTip(); };

    QString name = requested;
    QString chosenTheme;
    bool backgrounds = false;
    QString file;
    bool ownFile = false;  // a file skin's own file, not default.skn
    if (name == caption("actSkinNexos") || name == QLatin1String("Default") || name == QLatin1String("Disable")) {
        chosenTheme = theme("actSkinNexos");
        name = caption("actSkinNexos");
    } else if (name == caption("actSkinOfficeXP") || name == caption("actSkinMonaiXP") ||
               name == caption("actSkinTristan") || name == caption("actSkinOfficeAdaptive")) {
        for (const char* command : {"actSkinOfficeXP", "actSkinMonaiXP", "actSkinTristan", "actSkinOfficeAdaptive"})
            if (name == caption(command))
                chosenTheme = theme(command);
    } else if (name == caption("actSkinStripes")) {
        backgrounds = true;
        chosenTheme = theme("actSkinStripes");
    } else {
        backgrounds = true;
        const QString path = skinFilePath(name);
        if (!path.isEmpty()) {
            file = path;
            ownFile = true;
        } else {
            name = caption("actSkinMonaiXP");
            chosenTheme = theme("actSkinMonaiXP");
        }
    }

    // The whole file is read before anything changes.
    std::optional<SkinFile> skin;
    if (ownFile) {
        SkinFileResult read = ReadSkinFile(file);
        if (read.skin) {
            skin = std::move(read.skin);
        } else if (fromUser) {
            // A damaged file skin the user chose leaves the look as it is.
            tell(file, MessageText("sSkinRefused").arg(QDir::toNativeSeparators(file), read.error), true);
            updateChecks();
            return false;
        } else {
            // At start the window needs a look: the damaged skin is taken as a missing one.
            name = caption("actSkinMonaiXP");
            chosenTheme = theme("actSkinMonaiXP");
            tell(file, MessageText("sSkinReplaced").arg(QDir::toNativeSeparators(file), read.error, name), false);
            ownFile = false;
        }
    }
    if (!ownFile)
        skin = readDefaultFile(fromUser);

    m_name = name;
    WriteSetting(QStringLiteral("Skin"), name);
    // A file skin names its theme; one it does not know keeps the theme in use.
    if (ownFile && skin && ThemeByName(skin->theme))
        chosenTheme = skin->theme;
    if (chosenTheme.isEmpty())
        chosenTheme = m_theme.isEmpty() ? theme("actSkinNexos") : m_theme;
    if (ApplyTheme(chosenTheme))
        m_theme = chosenTheme;
    m_docks->setShown(backgrounds);
    // The look follows the skin named: where default.skn is missing or cannot be read, a built-in
    // skin shows the design's pictures and colours, not what the skin before it brought.
    applyFile(skin ? *skin : SkinFile{});
    applyColours();
    refreshBars();
    updateChecks();
    emit skinApplied(m_name);
    return true;
}

std::optional<SkinFile> Skins::readDefaultFile(bool fromUser)
{
    const QString file = m_services.programFolder + QStringLiteral("default.skn");
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink()) {
        m_defaultDamageTold = false;
        return std::nullopt;
    }
    SkinFileResult read = ReadSkinFile(file);
    if (read.skin) {
        m_defaultDamageTold = false;
        return std::move(read.skin);
    }
    // The built-in skins still change the theme; the user hears of the damage once, not at
    // every choice.
    if (!m_defaultDamageTold) {
        m_defaultDamageTold = true;
        const QString message = MessageText("sSkinDefaultDamaged").arg(QDir::toNativeSeparators(file), read.error);
        tell(file, message, fromUser);
    }
    return std::nullopt;
}

void Skins::tell(const QString& file, const QString& message, bool fromUser) const
{
    if (fromUser && m_services.prompts)
        m_services.prompts->inform(m_services.window, message);
    else
        ReportFileProblem(file, message);
}

void Skins::applyFile(const SkinFile& skin)
{
    m_docks->setBackgrounds(skin.top, skin.bottom);
    m_textColour = skin.textColour;
    m_gaugeColour = skin.gaugeColour;
    m_pictures = skin;
    // The backgrounds are kept by the docks; the pictures of the lists are all that stays here.
    m_pictures.top = {};
    m_pictures.bottom = {};
    applyPictures();
}

QColor Skins::skinTextColour() const
{
    const QPalette palette = QApplication::palette();
    const QColor colour = WindowColour::Resolve(m_textColour, palette);
    return colour.isValid() ? colour : palette.color(QPalette::ButtonText);
}

void Skins::applyColours()
{
    const QColor text = skinTextColour();
    const QPalette palette = QApplication::palette();
    QColor gauge = WindowColour::Resolve(m_gaugeColour, palette);
    if (!gauge.isValid())
        gauge = palette.color(QPalette::Highlight);
    // Every bar of the docks exists before the first skin; what a bar gets later (the links bar
    // rebuilt, the buttons customised, the hosted toolbars' bands) inherits the bar's colours.
    if (m_services.window)
        for (QToolBar* bar : m_services.window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
            SetRoles(bar, {QPalette::WindowText, QPalette::ButtonText}, text);
    for (QLabel* label : std::as_const(m_services.texts))
        if (label)
            SetRoles(label, {QPalette::WindowText}, text);
    if (m_services.gauge)
        SetRoles(m_services.gauge, {QPalette::Highlight}, gauge);
}

void Skins::applyPictures()
{
    // Each command's pictures from the lists: the standard buttons' large and small ones, the
    // menus' and bars', and the page-window buttons' normal, hot, disabled and pressed ones.
    QHash<QString, QIcon> icons;
    const auto add = [&](SkinList list, QIcon::Mode mode, const QSet<QString>& skip = {}) {
        for (const auto& [name, image] : m_pictures.list(list).images)
            if (!skip.contains(name))
                icons[name].addPixmap(QPixmap::fromImage(image), mode);
    };
    QSet<QString> small;
    for (const auto& entry : m_pictures.list(SkinList::SButtons).images)
        small.insert(entry.first);
    add(SkinList::LButtons, QIcon::Normal);
    add(SkinList::SButtons, QIcon::Normal);
    add(SkinList::Main, QIcon::Normal, small);
    add(SkinList::Images, QIcon::Normal);
    add(SkinList::Hot, QIcon::Active);
    add(SkinList::Disable, QIcon::Disabled);
    add(SkinList::Down, QIcon::Selected);

    for (QAction* command : m_services.commands->actions()) {
        const auto found = icons.constFind(command->objectName());
        if (found != icons.constEnd()) {
            if (!m_designIcons.contains(command))
                m_designIcons.insert(command, command->icon());
            command->setIcon(*found);
            m_skinned.insert(command);
        } else if (m_skinned.contains(command)) {
            command->setIcon(m_designIcons.value(command));
            m_skinned.remove(command);
        }
    }
}

void Skins::refreshBars()
{
    if (!m_services.window)
        return;
    for (QToolBar* bar : m_services.window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        bar->update();
        for (QWidget* child : bar->findChildren<QWidget*>())
            child->update();
    }
}

void Skins::SkinClick(QAction* sender)
{
    if (sender)
        ApplySkin(SkinName(*sender), true);
    updateChecks();
}

void Skins::SkinUpdate(QAction& command) const
{
    command.setChecked(SkinName(command) == m_name);
}

void Skins::updateChecks()
{
    for (const CommandRow& row : kSkinRows)
        if (QAction* command = m_services.commands->action(QString::fromLatin1(row.name)))
            SkinUpdate(*command);
    for (const QPointer<QAction>& command : std::as_const(m_fileCommands))
        if (command)
            SkinUpdate(*command);
}

QStringList Skins::skinFileNames(bool* anyFolder) const
{
    QStringList names;
    *anyFolder = false;
    for (const QString& folder : {m_services.profileFolder, m_services.programFolder}) {
        if (folder.isEmpty())
            continue;
        const QDir dir(folder + QStringLiteral("Skins"));
        if (!dir.exists())
            continue;
        *anyFolder = true;
        const QStringList files = dir.entryList({QStringLiteral("*.skn")},
                                                QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Name);
        for (const QString& file : files) {
            const QString name = file.chopped(4);
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

void Skins::RebuildSkinMenu()
{
    QMenu* menu = m_services.mSkins;
    if (!menu)
        return;
    bool anyFolder = false;
    const QStringList names = skinFileNames(&anyFolder);
    if (anyFolder && names.isEmpty())
        return;
    const QList<QAction*> items = menu->actions();
    for (qsizetype i = kFixedItems; i < items.size(); ++i)
        menu->removeAction(items[i]);
    for (const QPointer<QAction>& command : std::as_const(m_fileCommands))
        delete command.data();
    m_fileCommands.clear();
    for (const QString& name : names) {
        auto* command = new QAction(ShortenForMenu(name, 0), m_services.window);
        command->setData(name);
        command->setCheckable(true);
        command->setProperty("group", 1509);
        connect(command, &QAction::triggered, this, [this, command] { SkinClick(command); });
        menu->addAction(command);
        m_fileCommands << command;
    }
    updateChecks();
}
