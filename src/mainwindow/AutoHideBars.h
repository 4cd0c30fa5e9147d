// When the hidden top and bottom bars of full screen and full desktop come back and go again,
// as a rule on one mouse move: the pointer at the window's top or bottom edge shows that dock's
// bars, the pointer moved past their inner edge hides them. Pure: the full-screen component
// measures the window and carries out the change.
#pragma once

#include <QString>

struct AutoHideInput {
    int y = 0;       // the pointer's vertical position in the main window
    int height = 0;  // the main window's height

    // The top dock hides itself in this mode; it is shown now; the pointer is over one of its
    // bars (or a list or menu dropped down from one); the lower edge of its bars; a list or menu
    // dropped down from one of its bars is open.
    bool topAutoHides = false;
    bool topShown = false;
    bool overTop = false;
    int topEdge = 0;
    bool topBlocked = false;

    // The same for the bottom dock, with the upper edge of its bars.
    bool bottomAutoHides = false;
    bool bottomShown = false;
    bool overBottom = false;
    int bottomEdge = 0;
    bool bottomBlocked = false;

    // The active page shows a document the engine's viewer draws (moves over it may not reach
    // the program): the bars go as soon as the pointer nears their inner edge.
    bool pdfPage = false;
};

struct AutoHideChange {
    enum class Dock { Keep, Show, Hide };
    Dock top = Dock::Keep;
    Dock bottom = Dock::Keep;
    bool operator==(const AutoHideChange&) const = default;
};

AutoHideChange DecideAutoHide(const AutoHideInput& in);

// A page address counts as a PDF document when ".pdf", in any case, stands at the fifth
// character or later.
bool IsPdfAddress(const QString& address);
