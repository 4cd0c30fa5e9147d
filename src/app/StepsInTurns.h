// A table of steps run one per turn of the event loop. The first page's engine works on the same
// thread as the window: between two steps it gets the thread for whatever it has waiting (the
// page's request, its response, the document handed to the renderer), so a long start-up never
// holds the page back for longer than one step.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

class StepsInTurns : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void()>;

    // Runs the steps in order, the first on the next turn, each after the work that was waiting
    // when the one before it ended. The steps stop for good once goOn answers false or the owner
    // goes.
    static void start(QObject* owner, std::vector<Step> steps, std::function<bool()> goOn);

private:
    StepsInTurns(QObject* owner, std::vector<Step> steps, std::function<bool()> goOn);
    void runNext();

    std::vector<Step> m_steps;
    std::function<bool()> m_goOn;
    std::size_t m_next = 0;
    // A timer, not a posted event: the engine's own work waits in timers, and a chain of posted
    // events would go before all of it.
    QTimer m_turn;
};
