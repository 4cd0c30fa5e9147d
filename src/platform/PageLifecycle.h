// Freezing and discarding a page left unused in the background, led by the engine's own
// recommendation: a hidden page that has finished loading and holds nothing the user would lose
// (sound, a form being filled in, a page that asks before it goes) is recommended frozen, and once
// frozen, discarded. A page recommended so is frozen after it has stayed so for the freezing delay
// and discarded after the discarding delay. A discarded page keeps its address, title and travel
// list and loads again when it is shown.
#pragma once

#include <QObject>
#include <QTimer>

class QWebEnginePage;

class PageLifecycle : public QObject {
    Q_OBJECT
public:
    // Five minutes hidden before a page is frozen, half an hour frozen before it is discarded.
    static constexpr int kFreezeDelayMs = 5 * 60 * 1000;
    static constexpr int kDiscardDelayMs = 30 * 60 * 1000;

    explicit PageLifecycle(QWebEnginePage* page);

    // Off by default; turning it off leaves a frozen or discarded page as it is until it shows.
    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }
    void setDelays(int freezeMs, int discardMs);
    // The page is shown: a frozen page runs again, a discarded one loads again.
    void wake();

private:
    void follow();
    void apply();

    QWebEnginePage* m_page;
    bool m_enabled = false;
    int m_freezeMs = kFreezeDelayMs;
    int m_discardMs = kDiscardDelayMs;
    QTimer m_delay;
};
