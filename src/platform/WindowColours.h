// Colours as window definitions write them: a colour constant name ("clBlack", "clBtnText"), a
// hexadecimal value with a leading "$" or a decimal number. A value is blue, green, red from the
// high byte down; the system colours (the button face, the button text, ...) carry a system
// flag and an index and take their colour from the current palette when used.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <optional>

namespace WindowColour {
inline constexpr qint32 clNone = 0x1FFFFFFF;
inline constexpr qint32 clDefault = 0x20000000;
inline constexpr qint32 clBtnFace = qint32(0xFF00000F);
inline constexpr qint32 clBtnText = qint32(0xFF000012);
inline constexpr qint32 clHighlight = qint32(0xFF00000D);

// The colour the text names, or nothing when it names none. Names compare without regard to case.
std::optional<qint32> Parse(const QString& text);
// The constant's name where it has one, else "$" and eight hexadecimal digits.
QString Text(qint32 colour);
// The colour to draw with; system colours from the palette. Invalid for clNone and clDefault.
QColor Resolve(qint32 colour, const QPalette& palette);
// The value of a colour as window definitions store it.
qint32 FromColor(const QColor& colour);
}  // namespace WindowColour
