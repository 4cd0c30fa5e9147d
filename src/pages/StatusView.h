// What the pages show in the main window's status bar; the status bar of the main window is one.
#pragma once

#include <QColor>
#include <QString>

class StatusView {
public:
    virtual ~StatusView() = default;

    // The active page's status text; empty clears it.
    virtual void setStatusText(const QString& text) = 0;
    // The progress gauge; a maximum of 0 or less empties it.
    virtual void setProgress(int value, int maximum) = 0;
    // The count of refused pop-up pages, as shown, and the colour it flashes in.
    virtual QString stopperText() const = 0;
    virtual void setStopperText(const QString& text) = 0;
    virtual void setStopperColour(const QColor& colour) = 0;
    virtual void setSoundOn(bool on) = 0;
};
