/*
 * Moves the toolbars by rewriting the main window's saved state: it is parsed, its lines are
 * replaced by planned ones, and the result goes back through restoreState, with adding the bars
 * one by one as the fallback. Restoring reads the settings, works out the places, keeps them in
 * m_restored and applies them; saving goes the other way, from the window's state to the settings.
 * A bar is tied to its layout number by its objectName, so one whose name is not in the design
 * table is not stored. The lock is separate and only governs dragging.
 */
#include "mainwindow/ToolbarPlaces.h"

#include "app/CommandTable.h"
#include "app/SettingsStore.h"
#include "mainwindow/ToolbarDock.h"
#include "mainwindow/ToolbarState.h"

#include <QMainWindow>
#include <QToolBar>
#include <algorithm>
#include <map>

namespace {
// The bar keeps its place whatever the lock says.
constexpr const char* kFixed = "orvexBarFixed";
}  // namespace

ToolbarPlaces::ToolbarPlaces(QMainWindow& window, ToolbarDock& top, ToolbarDock& bottom,
                             std::function<int()> screenWidth, QObject* parent)
    : QObject(parent), m_window(window), m_top(top), m_bottom(bottom), m_screenWidth(std::move(screenWidth))
{
    // Each dock needs the other, so that refresh can hand over a bar that was dragged across.
    m_top.setPartner(&m_bottom);
    m_bottom.setPartner(&m_top);
}

QList<QToolBar*> ToolbarPlaces::bars() const
{
    return m_top.bars() + m_bottom.bars();
}

QToolBar* ToolbarPlaces::barByNumber(int number) const
{
    const DesignBar* design = DesignBarByNumber(number);
    if (!design)
        return nullptr;
    for (QToolBar* bar : bars())
        if (bar->objectName() == QLatin1String(design->name))
            return bar;
    return nullptr;
}

QSet<int> ToolbarPlaces::visibleNumbers() const
{
    QSet<int> visible;
    // Either dock could answer, as the wish is stored on the bar. A wanted bar in a dock that is
    // hidden as a whole counts as visible here, so its place is still saved.
    for (QToolBar* bar : bars())
        if (const DesignBar* design = DesignBarByName(bar->objectName()); design && m_top.barVisible(bar))
            visible.insert(design->number);
    return visible;
}

ToolbarDock& ToolbarPlaces::dockOf(QToolBar* bar) const
{
    return m_window.toolBarArea(bar) == Qt::BottomToolBarArea ? m_bottom : m_top;
}

std::optional<std::vector<BarPlace>> ToolbarPlaces::currentPlaces() const
{
    const std::optional<ToolbarState> state = ParseToolbarState(m_window.saveState());
    if (!state)
        return std::nullopt;
    std::vector<BarPlace> places;
    for (int area : {ToolbarState::kTopArea, ToolbarState::kBottomArea}) {
        std::vector<const ToolbarStateLine*> lines;
        for (const ToolbarStateLine& line : state->lines)
            if (line.area == area)
                lines.push_back(&line);
        // The bottom area's lines start at the window's edge; the dock's rows at its top.
        if (area == ToolbarState::kBottomArea)
            std::reverse(lines.begin(), lines.end());
        // Bottom lines saved as status, then tabs, give tabs row 0 and status row 1 once reversed.
        // A line without a bar of the design table still uses up a row number; InDockOrder closes
        // such gaps.
        for (std::size_t row = 0; row < lines.size(); ++row)
            for (const ToolbarStateBar& bar : lines[row]->bars)
                if (const DesignBar* design = DesignBarByName(bar.name))
                    places.push_back(BarPlace{design->number,
                                              area == ToolbarState::kTopArea ? DockSide::Top : DockSide::Bottom,
                                              int(row), bar.pos});
    }
    return places;
}

void ToolbarPlaces::SaveToolbarLayout()
{
    const std::optional<std::vector<BarPlace>> places = currentPlaces();
    if (!places) {
        qWarning("The toolbar layout could not be read; the stored layout is kept.");
        return;
    }
    // A floating bar stands in no dock, but its row stays, as the bar goes back to it at the
    // next start; the rows of hidden bars take no room and are not counted.
    const QSet<int> visible = visibleNumbers();
    QSet<int> floating;
    for (QToolBar* bar : bars())
        if (const DesignBar* design = DesignBarByName(bar->objectName()); design && bar->isFloating())
            floating.insert(design->number);
    auto docked = [&](DockSide dock) {
        // Rows are numbered before the floating bars are taken out: with rows 0, 1, 2 and the only
        // bar of row 1 floating, rows 0 and 2 are stored.
        std::vector<BarPlace> order = InDockOrder(*places, dock, visible);
        order.erase(std::remove_if(order.begin(), order.end(), [&](const BarPlace& p) { return floating.contains(p.number); }),
                    order.end());
        return order;
    };
    WriteLayoutSlots(docked(DockSide::Top), docked(DockSide::Bottom));
}

void ToolbarPlaces::RestoreToolbarLayout()
{
    // At creation every bar stands at its design place.
    std::vector<BarPlace> places;
    for (const DesignBar& design : DesignBars())
        if (barByNumber(design.number))
            places.push_back(design.place);
    const QSet<int> visible = visibleNumbers();
    if (ReadSetting(QStringLiteral("BandVersion"), QString()) != QLatin1String(kBandVersion)) {
        m_restored = FirstStartPlaces(places, visible, m_screenWidth ? m_screenWidth() : m_window.width());
        applyPlaces(m_restored);
        // Saving also writes BandVersion, so the next start takes the other branch. If the
        // window's state cannot be read, nothing is written and the next start counts as a first
        // one again.
        SaveToolbarLayout();
        return;
    }
    const std::vector<LayoutSlot> top = ReadLayoutSlots(DockSide::Top);
    const std::vector<LayoutSlot> bottom = ReadLayoutSlots(DockSide::Bottom);
    m_restored = RestoredPlaces(places, visible, top, bottom);
    applyPlaces(m_restored);
}

void ToolbarPlaces::applyRestoredPlaces()
{
    // m_restored holds the positions asked for, before PlanLines fitted them, so a call after the
    // window has grown can use the extra width. Until RestoreToolbarLayout has run the list is
    // empty and nothing moves.
    if (!m_restored.empty())
        applyPlaces(m_restored);
}

void ToolbarPlaces::applyPlaces(const std::vector<BarPlace>& wanted)
{
    std::optional<ToolbarState> state = ParseToolbarState(m_window.saveState());
    std::vector<BarPlace> places = wanted;
    // Bars not named keep the places they have.
    if (const std::optional<std::vector<BarPlace>> current = currentPlaces())
        for (const BarPlace& p : *current)
            if (std::none_of(places.begin(), places.end(), [&](const BarPlace& w) { return w.number == p.number; }))
                places.push_back(p);
    std::map<int, QToolBar*> byNumber;
    for (const BarPlace& p : places)
        if (QToolBar* bar = barByNumber(p.number))
            byNumber[p.number] = bar;
    // Numbers without a bar must go before the planning, as byNumber.at would throw on them in the
    // lambdas below.
    places.erase(std::remove_if(places.begin(), places.end(), [&](const BarPlace& p) { return !byNumber.count(p.number); }),
                 places.end());

    const QSet<int> visible = visibleNumbers();
    auto natural = [&](int number) { return byNumber.at(number)->sizeHint().width(); };
    const int width = m_window.width();
    const auto top = PlanLines(places, DockSide::Top, visible, natural, width);
    auto bottom = PlanLines(places, DockSide::Bottom, visible, natural, width);
    // The saved state counts the bottom lines from the window's edge, so the planned rows are
    // turned round for it.
    std::reverse(bottom.begin(), bottom.end());

    bool restored = false;
    if (state) {
        std::vector<ToolbarStateLine> others;
        // Bars outside the design table are carried over with their entries unchanged, so that the
        // new state still names them. Their lines go behind the planned ones, and a line left
        // empty is dropped.
        for (const ToolbarStateLine& line : state->lines) {
            ToolbarStateLine kept{line.area, {}};
            for (const ToolbarStateBar& bar : line.bars)
                if (!DesignBarByName(bar.name))
                    kept.bars.push_back(bar);
            if (!kept.bars.empty())
                others.push_back(std::move(kept));
        }
        state->lines.clear();
        auto add = [&](int area, const std::vector<std::vector<LineBar>>& lines) {
            for (const std::vector<LineBar>& line : lines) {
                ToolbarStateLine out{area, {}};
                for (const LineBar& b : line) {
                    QToolBar* bar = byNumber.at(b.number);
                    ToolbarStateBar entry;
                    entry.name = bar->objectName();
                    // isVisible would not do here: it is false for every bar while the window
                    // itself is not shown yet, and the bars would be restored as hidden.
                    entry.shown = !bar->isHidden();
                    entry.pos = b.pos;
                    entry.size = b.size;
                    out.bars.push_back(entry);
                }
                state->lines.push_back(std::move(out));
            }
        };
        add(ToolbarState::kTopArea, top);
        add(ToolbarState::kBottomArea, bottom);
        state->lines.insert(state->lines.end(), others.begin(), others.end());
        restored = m_window.restoreState(EncodeToolbarState(*state));
    }
    if (!restored) {
        // Without the window's state the bars still get their docks, rows and order.
        qWarning("The toolbar positions could not be set; the bars keep their rows and order only.");
        auto place = [&](Qt::ToolBarArea area, const std::vector<std::vector<LineBar>>& lines) {
            bool first = true;
            for (const std::vector<LineBar>& line : lines) {
                for (std::size_t k = 0; k < line.size(); ++k) {
                    QToolBar* bar = byNumber.at(line[k].number);
                    const bool hidden = bar->isHidden();
                    // An old break in front of the bar would split the line in the wrong place;
                    // the planned breaks are added below, one ahead of each line but the first.
                    if (m_window.toolBarBreak(bar))
                        m_window.removeToolBarBreak(bar);
                    if (k == 0 && !first)
                        m_window.addToolBarBreak(area);
                    m_window.addToolBar(area, bar);
                    bar->setHidden(hidden);
                }
                first = false;
            }
        };
        place(Qt::TopToolBarArea, top);
        place(Qt::BottomToolBarArea, bottom);
    }
    // A bar may have changed docks, so its visibility is set again from the dock it landed in.
    for (const auto& [number, bar] : byNumber)
        dockOf(bar).refresh(bar);
    setLocked(m_locked);
}

void ToolbarPlaces::setLocked(bool locked)
{
    m_locked = locked;
    // A bar with the fixed property is passed over in both directions: unlocking does not make it
    // movable either.
    for (QToolBar* bar : bars())
        if (!bar->property(kFixed).toBool())
            bar->setMovable(!locked);
}

void ToolbarPlaces::registerCommands(CommandTable& commands)
{
    m_commands = &commands;
    // The command carries a check mark, which the lock's key decides.
    if (QAction* lock = commands.action(QStringLiteral("actLockToolbars")))
        lock->setCheckable(true);
    commands.onExecute("actLockToolbars", [this] { actLockToolbarsExecute(); });
    commands.onUpdate("actLockToolbars", [](QAction& a) { a.setChecked(ReadBool(QStringLiteral("LockToolbars"))); });
}

void ToolbarPlaces::actLockToolbarsExecute()
{
    // The check mark has flipped already: it is the new state.
    const bool lock = m_commands ? m_commands->action(QStringLiteral("actLockToolbars"))->isChecked() : !m_locked;
    // The key must be written as well, since the update handler sets the check mark from it;
    // otherwise the mark would fall back at the next update.
    WriteBool(QStringLiteral("LockToolbars"), lock);
    setLocked(lock);
}
