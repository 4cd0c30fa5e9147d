// The font the program's windows take: the system's hint (tooltip) font, so the browser's own
// texts read like the desktop's small print.
#pragma once

#include <QFont>

// What a size below 8 points becomes: the main window and the about window raise it to 8, the
// other dialogs keep it.
enum class SmallHintSize { Keep, RaiseTo8 };

// The hint font with a size above 11 points set to 8 and no bold, italic, underline or strike-out.
QFont HintFont(SmallHintSize small = SmallHintSize::Keep);
