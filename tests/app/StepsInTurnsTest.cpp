// The start-up's steps in turns of the event loop: in order, with the work that was waiting in
// between, and no step once the owner says stop or is gone.
#include "app/StepsInTurns.h"

#include "support/Waits.h"

#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(StepsInTurns, RunInOrderWithTheWaitingWorkBetweenThem)
{
    QObject owner;
    QStringList ran;
    StepsInTurns::start(&owner,
                        {
                            [&] {
                                ran << "first";
                                // Work that arrives during a step runs before the next one.
                                QTimer::singleShot(0, &owner, [&] { ran << "waiting"; });
                            },
                            [&] { ran << "second"; },
                            [&] { ran << "third"; },
                        },
                        {});
    // Nothing runs before the event loop turns.
    EXPECT_TRUE(ran.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == 4; }, kWait));
    EXPECT_EQ(ran, (QStringList{"first", "waiting", "second", "third"}));
    // The runner goes once it is done.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !owner.findChild<QObject*>("StepsInTurns"); }, kWait));
}

TEST(StepsInTurns, StopForGoodWhenTheOwnerSaysSoOrGoes)
{
    QObject owner;
    QStringList ran;
    bool goOn = true;
    StepsInTurns::start(&owner, {[&] { ran << "first"; goOn = false; }, [&] { ran << "second"; }}, [&] { return goOn; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !owner.findChild<QObject*>("StepsInTurns"); }, kWait));
    EXPECT_EQ(ran, QStringList{"first"});

    // An owner that goes between two steps takes the rest with it.
    auto* going = new QObject;
    QPointer<QObject> watch(going);
    QStringList later;
    StepsInTurns::start(going, {[&] { later << "first"; going->deleteLater(); }, [&] { later << "second"; }}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.isNull(); }, kWait));
    // A step posted after it would have run by the time this one does.
    bool after = false;
    QTimer::singleShot(5, [&] { after = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return after; }, kWait));
    EXPECT_EQ(later, QStringList{"first"});
}
