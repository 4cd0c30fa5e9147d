// One page's script dialogs in a row: after a few, each following dialog offers to stop the
// page's further dialogs; once the user takes that, they are answered at once (an alert closes,
// a confirm is no, a prompt is cancelled) until the page loads a new document.
#pragma once

#include <QtGlobal>
#include <functional>

class ScriptDialogGate {
public:
    // Milliseconds on a steady clock; tests give their own.
    using Clock = std::function<qint64()>;
    explicit ScriptDialogGate(Clock clock = {});

    // Dialogs in a row before the next one offers to stop them.
    static constexpr int kDialogsInARow = 3;
    // A dialog that comes within this time of the last one's close is one more in a row.
    static constexpr qint64 kInARowMs = 3000;

    // The user chose to stop this page's dialogs.
    bool stopped() const { return m_stopped; }
    // A dialog is about to be shown: true when it offers to stop further dialogs.
    bool opening();
    // The dialog closed; stopFurther when the user took the offer.
    void closed(bool stopFurther);
    // The page loads a new document: its dialogs count afresh and may show again.
    void newDocument();

private:
    Clock m_clock;
    int m_inARow = 0;
    qint64 m_lastClosed = -1;
    bool m_stopped = false;
};
