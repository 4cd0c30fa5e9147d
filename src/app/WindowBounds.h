// Rules for the main window's stored position and size, and the placement of dialogs on the
// monitor of the stored bounds.
#pragma once

#include <QRect>
#include <QSize>

struct WindowBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QRect rect() const { return {left, top, width, height}; }
    bool operator==(const WindowBounds&) const = default;
};

// The defaults: a tenth of the screen as margin on each side.
WindowBounds DefaultWindowBounds(QSize screen);

// Each limit takes the monitor and the window's own width and height (ownSize).
bool LeftAccepted(int left, const QRect& monitor, QSize ownSize);
bool TopAccepted(int top, const QRect& monitor, QSize ownSize);
bool WidthAccepted(int width, const QRect& monitor);
bool HeightAccepted(int height, const QRect& monitor);

// Each stored value within its limit is taken, else its default, one value at a time.
WindowBounds AcceptStoredBounds(const WindowBounds& stored, const WindowBounds& defaults,
                                const QRect& monitor, QSize ownSize);

// The geometry of the monitor nearest to a rectangle (the primary one when none is near).
QRect NearestMonitor(const QRect& rect);

// Where a dialog of the given size goes: centred on the monitor nearest to the main window's
// stored bounds (a missing key counts as 0).
QPoint CentredOnStoredMonitor(QSize dialogSize);
