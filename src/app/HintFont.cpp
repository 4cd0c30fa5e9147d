#include "app/HintFont.h"

#include <QToolTip>

QFont HintFont(SmallHintSize small)
{
    QFont f = QToolTip::font();
    if (f.pointSize() > 11 || (small == SmallHintSize::RaiseTo8 && f.pointSize() < 8))
        f.setPointSize(8);
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    return f;
}
