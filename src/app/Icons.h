// Icons of the desktop's icon theme, with a drawn fallback where the theme has none.
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <QStringList>

// Makes the desktop's icon theme reachable before the first picture is looked up: the icon folders
// of the system's data folders are searched, and where the desktop names no theme of its own (or
// only the bare "hicolor", which holds few pictures), the first full theme installed stands in.
void FollowDesktopIconTheme();

QIcon ThemeIcon(const QString& name, const QColor& fallbackColour);
// The icon of a command: the theme's, else one of the style's own pictures, else a drawn one.
QIcon CommandIcon(const QString& themeName);
// The first of the names the desktop's theme has; else a picture drawn here that shows the same
// thing (a padlock, a loudspeaker, arrows of a connection, window frames ...). The first name
// picks the drawing; a name with no drawing of its own falls back as CommandIcon does.
QIcon PictureIcon(const QStringList& themeNames);
// The program's own icon (window, tray).
QIcon ProgramIcon();
