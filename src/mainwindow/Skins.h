// The skins of the main window: the six built-in ones, which choose a theme, and the ".skn" files
// of the "Skins" folders beside the program and in the profile folder, which also give the docks'
// background pictures, the commands' pictures and the colour of the bars' texts and of the
// progress gauge. The choice is the setting Skin. A file skin that cannot be read changes
// nothing when the user chooses it (the user is told and the current look stays); chosen at start
// it is taken as a missing one. A damaged default.skn leaves the built-in skins their themes.
#pragma once

#include "platform/SkinFile.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class CommandTable;
class Prompts;
class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QProgressBar;
class SkinDocks;

class Skins : public QObject {
    Q_OBJECT
public:
    struct Services {
        QMainWindow* window = nullptr;  // its docks' bars take the pictures and the text colour
        CommandTable* commands = nullptr;
        QMenu* mSkins = nullptr;
        Prompts* prompts = nullptr;  // tells the user of a skin file that cannot be used
        // The texts in the skin text colour (the address and search labels, the pop-up counter,
        // the status text) and the gauge in the skin's bar colour.
        QList<QLabel*> texts;
        QProgressBar* gauge = nullptr;
        QString programFolder;  // with a trailing slash: default.skn and Skins/
        QString profileFolder;  // with a trailing slash: the user's Skins/
    };
    Skins(const Services& services, QObject* parent);

    // The seven fixed items of the Skins menu with their commands, and the menu's own command.
    void registerCommands();

    // Chooses the skin by name, as the menu's captions name them; "Default" and "Disable" are
    // older names of "Nexos". A file skin that is missing gives "Monai XP"; so does a damaged one
    // at start (`fromUser` false). False when the user chose a file skin whose file cannot be
    // used: then nothing changes. A damaged default.skn gives the built-in skins their themes
    // without its pictures and colours, and is told once. `fromUser`: damage is told in a
    // message box, else as a problem with a file.
    bool ApplySkin(const QString& name, bool fromUser = false);
    void SkinClick(QAction* sender);
    void SkinUpdate(QAction& command) const;
    // The file skins after the fixed items, from both folders, by name; a name in both is the
    // user's. The menu stays as it is when a folder exists and neither has a skin file.
    void RebuildSkinMenu();

    const QString& currentSkin() const { return m_name; }
    const QString& currentTheme() const { return m_theme; }
    QColor skinTextColour() const;

    // The file a skin name stands for, the user's folder first; empty when there is none.
    QString skinFilePath(const QString& name) const;

signals:
    void skinApplied(const QString& name);

private:
    // default.skn, or nothing when it is missing or damaged.
    std::optional<SkinFile> readDefaultFile(bool fromUser);
    void tell(const QString& file, const QString& message, bool fromUser) const;
    void applyFile(const SkinFile& skin);
    void applyColours();
    void applyPictures();
    void refreshBars();
    void updateChecks();
    QStringList skinFileNames(bool* anyFolder) const;

    Services m_services;
    SkinDocks* m_docks = nullptr;
    QString m_name;
    QString m_theme;
    qint32 m_textColour;
    qint32 m_gaugeColour;
    bool m_defaultDamageTold = false;  // until default.skn reads well again
    SkinFile m_pictures;  // the image lists in use
    QHash<QAction*, QIcon> m_designIcons;  // each command's own picture, before a skin's
    QSet<QAction*> m_skinned;
    QList<QPointer<QAction>> m_fileCommands;
};
