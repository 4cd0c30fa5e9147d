// Icons of the desktop's icon theme, with a drawn fallback where the theme has none.
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

QIcon ThemeIcon(const QString& name, const QColor& fallbackColour);
// The icon of a command: the theme's, else one of the style's own pictures, else a drawn one.
QIcon CommandIcon(const QString& themeName);
// The program's own icon (window, tray).
QIcon ProgramIcon();
