// The drawing themes the skins choose: each one a Qt style (Fusion or the platform's own) with a
// palette of its own, made the application's look as a whole (the bars, their menus, the dialogs).
#pragma once

#include <QPalette>
#include <QString>
#include <QStringList>
#include <optional>

struct ThemeLook {
    QString styleKey;  // "Fusion", or the platform's own style
    QPalette palette;
};

// "Nexos", "OfficeXP", "MonaiXP", "Tristan2", "Office11Adaptive".
QStringList ThemeNames();
// The look of a theme by its exact name; nothing for a name that is none.
std::optional<ThemeLook> ThemeByName(const QString& name);
// Makes the theme the application's style and palette; an unknown name changes nothing (false).
// The style is made again only when the theme draws with another one.
bool ApplyTheme(const QString& name);
