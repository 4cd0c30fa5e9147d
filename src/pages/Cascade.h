// The cascade of page windows: every window the same size, each one step right of and below the
// one behind it, so that the title bar of every window behind shows above the next. The size
// leaves room for the steps of a whole run; after a run the next window starts again at the
// top-left corner. No widgets involved.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Places of count windows in an area, the back one first; step is the height of a title bar.
// How many steps a run takes follows from the area: a third of its smaller side, in steps, so
// that a window keeps at least two thirds of each side.
QList<QRect> CascadePlaces(int count, QSize area, int step);
