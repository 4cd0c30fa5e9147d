/*
 * Turns bar places, each a dock, a row and a pixel position, into settings keys and back, and into
 * lines with the positions and widths a window can lay out. The functions keep no changing state:
 * they work on lists of places and a set of visible bar numbers. On restoring, the slots from
 * ReadLayoutSlots go through RestoredPlaces and then PlanLines; on saving, InDockOrder prepares
 * the lists for WriteLayoutSlots.
 */
#include "mainwindow/ToolbarLayoutRules.h"

#include "app/SettingsStore.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>

namespace {
constexpr DockSide T = DockSide::Top;
constexpr DockSide B = DockSide::Bottom;

// The TAG keys store these numbers, so renumbering a bar would hand its saved place to another.
// Each number stands twice and the two must agree, because the place is copied out whole. Rows may
// leave gaps, such as the missing row 5 of the top dock; InDockOrder closes them.
const std::array kDesign{
    DesignBar{0, "tbtMainMenu", {0, T, 0, 0}},
    DesignBar{1, "tbtMDIControl", {1, T, 0, 588}},
    DesignBar{2, "tbtButtons", {2, T, 1, 0}},
    DesignBar{3, "tbtAddressBar", {3, T, 2, 0}},
    DesignBar{4, "tbtSearchBar", {4, T, 3, 0}},
    DesignBar{5, "tbtLinks", {5, T, 4, 0}},
    DesignBar{6, "tbtUCmore", {6, T, 7, 0}},
    DesignBar{7, "tbtTabs", {7, B, 0, 0}},
    DesignBar{8, "tbtStatus", {8, B, 2, 0}},
    DesignBar{9, "tbtRoboForm", {9, T, 6, 0}},
    DesignBar{10, "tbtGoogle", {10, T, 8, 0}},
    DesignBar{11, "tbtYahoo", {11, T, 9, 0}},
};

// Slots 0 to 8 are always written; more only for a dock with more visible bars.
constexpr int kResetSlots = 9;
// No dock holds more bars than this; a longer run of found is not read.
constexpr int kMaxSlots = 256;

bool ReadPlaceValue(const QString& key, int* out)
{
    // A missing key counts as 0 and is valid; text that is no decimal integer, or a negative
    // number, gives false.
    return ParseDecimal(ReadSetting(key, QStringLiteral("0")), out) && *out >= 0;
}
}  // namespace

std::span<const DesignBar> DesignBars()
{
    return kDesign;
}

const DesignBar* DesignBarByNumber(int number)
{
    for (const DesignBar& bar : kDesign)
        if (bar.number == number)
            return &bar;
    return nullptr;
}

const DesignBar* DesignBarByName(QStringView name)
{
    for (const DesignBar& bar : kDesign)
        if (name == QLatin1String(bar.name))
            return &bar;
    return nullptr;
}

QString LayoutKeyPrefix(DockSide dock)
{
    return dock == DockSide::Top ? QStringLiteral("TTB") : QStringLiteral("BTB");
}

std::vector<LayoutSlot> ReadLayoutSlots(DockSide dock)
{
    const QString prefix = LayoutKeyPrefix(dock);
    std::vector<LayoutSlot> found;
    for (int i = 0; i < kMaxSlots; ++i) {
        LayoutSlot slot;
        const QString tag = ReadSetting(prefix + QStringLiteral("TAG%1").arg(i), QStringLiteral("-1"));
        // A damaged number skips just its own slot: tags 2, x, 3, -1 yield bars 2 and 3. A missing
        // tag reads as -1 and ends the list.
        if (!ParseDecimal(tag, &slot.number))
            continue;
        if (slot.number == -1)
            break;
        const bool row = ReadPlaceValue(prefix + QStringLiteral("ROW%1").arg(i), &slot.row);
        const bool pos = ReadPlaceValue(prefix + QStringLiteral("POS%1").arg(i), &slot.pos);
        slot.placeKnown = row && pos;
        found.push_back(slot);
    }
    return found;
}

void WriteLayoutSlots(const std::vector<BarPlace>& topInOrder, const std::vector<BarPlace>& bottomInOrder)
{
    // Clearing comes first so that slots of an earlier, longer layout do not come back: with three
    // bars in a dock, slot 3 keeps its -1 and reading stops there.
    for (DockSide dock : {DockSide::Top, DockSide::Bottom}) {
        const QString prefix = LayoutKeyPrefix(dock);
        for (int i = 0; i < kResetSlots; ++i)
            for (const char* part : {"TAG", "ROW", "POS"})
                WriteSetting(prefix + QLatin1String(part) + QString::number(i), QStringLiteral("-1"));
    }
    for (DockSide dock : {DockSide::Top, DockSide::Bottom}) {
        const QString prefix = LayoutKeyPrefix(dock);
        const std::vector<BarPlace>& bars = dock == DockSide::Top ? topInOrder : bottomInOrder;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            WriteSetting(prefix + QStringLiteral("TAG%1").arg(i), QString::number(bars[i].number));
            WriteSetting(prefix + QStringLiteral("ROW%1").arg(i), QString::number(bars[i].row));
            WriteSetting(prefix + QStringLiteral("POS%1").arg(i), QString::number(bars[i].pos));
        }
    }
    WriteSetting(QStringLiteral("BandVersion"), QString::fromLatin1(kBandVersion));
}

std::vector<BarPlace> InDockOrder(const std::vector<BarPlace>& places, DockSide dock, const QSet<int>& visible)
{
    std::vector<BarPlace> bars;
    for (const BarPlace& p : places)
        if (p.dock == dock && visible.contains(p.number))
            bars.push_back(p);
    std::stable_sort(bars.begin(), bars.end(), [](const BarPlace& a, const BarPlace& b) {
        return a.row != b.row ? a.row < b.row : a.pos < b.pos;
    });
    // Rows are counted as the dock shows them: a row that holds only hidden bars takes no room
    // on the screen, so the visible rows are numbered without gaps.
    int row = -1;
    // Rows 0, 0, 2, 4 become 0, 0, 1, 2; the positions stay as they are.
    int last = std::numeric_limits<int>::min();
    for (BarPlace& p : bars) {
        if (p.row != last) {
            last = p.row;
            ++row;
        }
        p.row = row;
    }
    return bars;
}

std::vector<BarPlace> RestoredPlaces(std::vector<BarPlace> places, const QSet<int>& visible,
                                     const std::vector<LayoutSlot>& top, const std::vector<LayoutSlot>& bottom)
{
    for (DockSide dock : {DockSide::Top, DockSide::Bottom}) {
        // The last slot for a number decides, and the top slots run first: a bar stored in both
        // docks follows its bottom slot.
        for (const LayoutSlot& slot : dock == DockSide::Top ? top : bottom) {
            if (!visible.contains(slot.number))
                continue;
            auto it = std::find_if(places.begin(), places.end(),
                                   [&](const BarPlace& p) { return p.number == slot.number; });
            if (it == places.end())
                continue;
            BarPlace moved = *it;
            if (slot.placeKnown) {
                moved.dock = dock;
                moved.row = slot.row;
                moved.pos = slot.pos;
            } else if (const DesignBar* design = DesignBarByNumber(slot.number)) {
                // The design place brings its own dock: bar 2 with a damaged slot in the bottom
                // dock returns to row 1 of the top dock.
                moved = design->place;
            }
            // The bars restored later stand after the earlier ones of the same place.
            places.erase(it);
            places.push_back(moved);
        }
    }
    return places;
}

std::vector<BarPlace> FirstStartPlaces(std::vector<BarPlace> places, const QSet<int>& visible, int screenWidth)
{
    // The order is taken once, before either change, so index 4 still means the fifth bar after
    // the second has moved.
    const std::vector<BarPlace> order = InDockOrder(places, DockSide::Top, visible);
    auto change = [&](std::size_t index, auto&& edit) {
        if (index >= order.size())
            return;
        for (BarPlace& p : places)
            if (p.number == order[index].number)
                edit(p);
    };
    // This lies beyond the row's end on purpose; PlanLines pulls it back until the bar fits.
    change(1, [&](BarPlace& p) { p.pos = screenWidth; });
    if (screenWidth > 800)
        change(4, [&](BarPlace& p) {
            // With the design places and all bars visible, index 4 is bar 4; on a screen 1024 wide
            // it goes to 474 in row 2, beside bar 3.
            p.pos = screenWidth - 550;
            p.row = 2;
        });
    return places;
}

std::vector<std::vector<LineBar>> PlanLines(const std::vector<BarPlace>& places, DockSide dock,
                                            const QSet<int>& visible, const std::function<int(int)>& naturalWidth,
                                            int lineWidth)
{
    std::map<int, std::vector<BarPlace>> rows;
    for (const BarPlace& p : places)
        if (p.dock == dock)
            rows[p.row].push_back(p);
    std::vector<std::vector<LineBar>> lines;
    for (auto& [row, bars] : rows) {
        std::stable_sort(bars.begin(), bars.end(), [](const BarPlace& a, const BarPlace& b) { return a.pos < b.pos; });
        std::vector<LineBar> line;
        std::vector<std::size_t> shown;  // the visible bars' places in the line
        for (const BarPlace& p : bars) {
            if (visible.contains(p.number))
                shown.push_back(line.size());
            // Hidden bars enter the line too and so keep their order in it, but they take no part
            // in the width sums.
            line.push_back(LineBar{p.number, p.pos, -1});
        }
        // The room the visible bars from each one on need at their natural widths.
        std::vector<long long> needed(shown.size() + 1, 0);
        for (std::size_t k = shown.size(); k-- > 0;)
            needed[k] = needed[k + 1] + std::max(0, naturalWidth(line[shown[k]].number));
        long long at = 0;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            LineBar& bar = line[shown[k]];
            long long want = k == 0 ? 0 : std::min<long long>(bar.pos, lineWidth - needed[k]);
            if (k > 0) {
                LineBar& before = line[shown[k - 1]];
                const long long earliest = at + std::max(0, naturalWidth(before.number));
                want = std::max(want, earliest);
                if (want > earliest)
                    before.size = int(want - at);
            }
            at = want;
            bar.pos = int(std::min<long long>(want, std::numeric_limits<int>::max()));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}
