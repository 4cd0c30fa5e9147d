/*
 * Works out cascade rectangles with integer arithmetic alone; an empty area or a count below one
 * gives an empty list.
 */
#include "pages/Cascade.h"

#include <algorithm>

QList<QRect> CascadePlaces(int count, QSize area, int step)
{
    QList<QRect> places;
    if (count <= 0 || area.isEmpty())
        return places;
    step = std::max(step, 1);
    // An 800 x 600 area with step 25 gives 600 / 75 = 8 steps: windows of 600 x 400, offsets 0 to
    // 200, and the tenth window back at 0.
    const int steps = std::min(area.width(), area.height()) / (3 * step);
    const QSize size(std::max(area.width() - steps * step, 1), std::max(area.height() - steps * step, 1));
    places.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int offset = (i % (steps + 1)) * step;
        places << QRect(QPoint(offset, offset), size);
    }
    return places;
}
