// The tab strip's layout rule: from the strip's client width and the number of tabs, the common
// tab width, how many tabs go in a row, the rows and the strip's height. No widgets involved.
#pragma once

#include <QRect>

inline constexpr int MaxTabWidth = 160; // every tab while all fit in one row at that width
inline constexpr int MinTabWidth = 60;  // below this, tabs wrap into more rows
inline constexpr int TabGapX = 1;
inline constexpr int TabGapY = 1;
inline constexpr int TabMarginX = 0;
inline constexpr int TabMarginY = 0;
inline constexpr int TabHeight = 22;

struct TabLayout {
    // False when there is nothing to lay out (no tabs, or not even one minimum tab fits):
    // the strip then keeps its previous layout.
    bool valid = false;
    int tabWidth = 0;
    int perRow = 0;
    int rows = 0;
    int stripHeight = 0;

    // Geometry of tab index (0-based, in strip order); only meaningful when valid.
    QRect tabRect(int index) const;
};

TabLayout ComputeTabLayout(int stripWidth, int tabCount);
