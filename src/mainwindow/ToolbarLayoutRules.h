// Where the bars of the two docks stand: each bar's layout number, its design place, the layout
// keys of the settings file, and the rules that turn stored places into the lines of a dock.
#pragma once

#include <QSet>
#include <QString>
#include <QStringView>
#include <functional>
#include <span>
#include <vector>

enum class DockSide { Top, Bottom };

// A bar's place: its dock, its row in the dock (top row first) and its position in the row in
// pixels from the dock's start.
struct BarPlace {
    int number = -1;
    DockSide dock = DockSide::Top;
    int row = 0;
    int pos = 0;
    bool operator==(const BarPlace&) const = default;
};

struct DesignBar {
    int number;
    const char* name;  // the bar's objectName
    BarPlace place;
};

// Every dockable bar with its layout number and its place at design.
std::span<const DesignBar> DesignBars();
const DesignBar* DesignBarByNumber(int number);
const DesignBar* DesignBarByName(QStringView name);

// One slot of a dock's layout keys: the bar's number, and its row and position unless either
// of them is damaged (not a decimal integer, or negative).
struct LayoutSlot {
    int number = -1;
    bool placeKnown = true;
    int row = 0;
    int pos = 0;
};

// The keys' prefixes: "TTB" for the top dock, "BTB" for the bottom dock.
QString LayoutKeyPrefix(DockSide dock);
// The dock's slots up to the first "-1"; a slot whose number is damaged is left out.
std::vector<LayoutSlot> ReadLayoutSlots(DockSide dock);
// Writes "-1" to the first nine slots of both docks, then each dock's visible bars in the
// order given, then BandVersion.
void WriteLayoutSlots(const std::vector<BarPlace>& topInOrder, const std::vector<BarPlace>& bottomInOrder);
// The version a layout in this form carries.
inline constexpr const char* kBandVersion = "8.0";

// The visible bars of a dock in row-then-position order (bars of equal place in the order given),
// their rows renumbered 0, 1, 2, ... as the screen shows them.
std::vector<BarPlace> InDockOrder(const std::vector<BarPlace>& places, DockSide dock, const QSet<int>& visible);

// The places after restoring the stored slots: each slot moves the visible bar of its number
// into the slot's dock at its row and position; a bar whose stored place is damaged goes back
// to its design place. Hidden bars and numbers of no visible bar are left alone.
std::vector<BarPlace> RestoredPlaces(std::vector<BarPlace> places, const QSet<int>& visible,
                                     const std::vector<LayoutSlot>& top, const std::vector<LayoutSlot>& bottom);

// The places of a first start: the second visible bar of the top dock goes to the far end of its
// row; on a screen wider than 800 pixels the fifth moves to row 2 at the screen width - 550.
std::vector<BarPlace> FirstStartPlaces(std::vector<BarPlace> places, const QSet<int>& visible, int screenWidth);

// A bar of one line as Qt lays it out: its position and the width it asks for (-1: its own).
struct LineBar {
    int number = -1;
    int pos = 0;
    int size = -1;
    bool operator==(const LineBar&) const = default;
};

// The lines of a dock, top row first, for the bars placed in it. Within a row the bars stand in
// position order; a visible bar reaches its position by the bar before it asking for the width
// up to it. A position beyond the row's end is taken back so that the bar and those after it
// still fit their natural widths into lineWidth; the first visible bar of a row starts it.
std::vector<std::vector<LineBar>> PlanLines(const std::vector<BarPlace>& places, DockSide dock,
                                            const QSet<int>& visible, const std::function<int(int)>& naturalWidth,
                                            int lineWidth);
