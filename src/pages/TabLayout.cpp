#include "pages/TabLayout.h"

QRect TabLayout::tabRect(int index) const
{
    if (!valid)
        return {};
    const int left = (index % perRow) * (tabWidth + TabGapX) + TabMarginX;
    const int top = (index / perRow) * (TabHeight + TabGapY) + TabMarginY;
    return QRect(left, top, tabWidth, TabHeight);
}

TabLayout ComputeTabLayout(int stripWidth, int tabCount)
{
    TabLayout layout;
    if (tabCount <= 0)
        return layout;

    const qint64 w = stripWidth;
    const qint64 n = tabCount;
    qint64 width = 0;
    qint64 perRow = 0;
    if (w - 2 * TabMarginX > n * (MaxTabWidth + TabGapX)) {
        width = MaxTabWidth;
        perRow = n;
    } else if (w - 2 * TabMarginX > n * (MinTabWidth + TabGapX)) {
        width = (w - TabMarginX) / n - TabGapX;
        perRow = n;
    } else {
        width = MinTabWidth;
        perRow = (w - 2 * TabMarginX + TabGapX) / (MinTabWidth + TabGapX);
        // What is left of the row after the minimum tabs is shared out among them.
        const qint64 rest = w - perRow * (MinTabWidth + TabGapX) + TabGapX - 2 * TabMarginX;
        if (perRow > 0 && rest > perRow)
            width = MinTabWidth + rest / perRow;
    }
    // A strip narrower than one minimum tab (or of negative width while being set up).
    if (perRow <= 0)
        return layout;

    const qint64 rows = n / perRow + (n % perRow > 0 ? 1 : 0);
    layout.valid = true;
    layout.tabWidth = int(width);
    layout.perRow = int(perRow);
    layout.rows = int(rows);
    layout.stripHeight = int(rows * (TabHeight + TabGapY) + 2 * TabMarginY - TabGapY);
    return layout;
}
