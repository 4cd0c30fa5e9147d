// Icons of the desktop's icon theme, with a drawn fallback where the theme has none.
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

QIcon ThemeIcon(const QString& name, const QColor& fallbackColour);
// The program's own icon (window, tray).
QIcon ProgramIcon();
