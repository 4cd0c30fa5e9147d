// The toolbar part of the main window's saved state (QMainWindow::saveState): the lines of each
// toolbar area with their bars, each bar's position in its line and the width it asks for. The
// layout is read from it and realised through it, since Qt offers no other way to place a bar
// at a position within its line.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct ToolbarStateBar {
    QString name;        // the bar's objectName
    bool shown = true;
    bool vertical = false;
    int pos = 0;         // pixels from the line's start
    int size = -1;       // the width the bar asks for; -1 its natural width
    quint32 geometry0 = 0;  // the packed floating geometry; 0, 0 for a docked bar
    quint32 geometry1 = 0;
};

struct ToolbarStateLine {
    // The toolbar area as Qt numbers them: 0 left, 1 right, 2 top, 3 bottom. The lines of an
    // area come in Qt's order, which for the bottom area starts at the window's edge.
    int area = 2;
    std::vector<ToolbarStateBar> bars;
};

struct ToolbarState {
    static constexpr int kTopArea = 2;
    static constexpr int kBottomArea = 3;
    QByteArray head;  // everything of the state before the toolbar part, kept as it is
    std::vector<ToolbarStateLine> lines;
};

// Nothing when the state is not in the form this reader knows.
std::optional<ToolbarState> ParseToolbarState(const QByteArray& state);
QByteArray EncodeToolbarState(const ToolbarState& state);
