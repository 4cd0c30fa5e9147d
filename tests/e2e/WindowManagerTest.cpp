// The main window under a real window manager: the real program on a virtual X display with
// openbox, started ten times in a row in each start form (first start, after closing maximised,
// a normal window, full screen, full desktop), then the full-screen keys pressed. Judged by what
// the X server holds: whether the window is mapped, where it is, its frame and its state atoms.
#include "support/FileBytes.h"
#include "support/ProgramRun.h"
#include "support/Waits.h"
#include "support/XSession.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr QSize kScreen(1600, 1000);
// The work area leaves this much at the bottom, as a panel would.
constexpr int kPanel = 40;
constexpr int kStarts = 10;
// The stored bounds of the forms that keep some.
const QRect kBounds(200, 150, 900, 600);

const QByteArray kQuiet =
    "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nActionWhenExit=2\r\nShowSplash=no\r\nCheckDefault=no\r\n"
    "ShowTips=no\r\nTipVersion=2.0\r\n";
const QByteArray kStoredNormal = "Maximized=no\r\nLeft=200\r\nTop=150\r\nWidth=900\r\nHeight=600\r\n";

enum class Look { Maximized, Normal, FullScreen, FullDesktop };

const char* nameOf(Look look)
{
    switch (look) {
    case Look::Maximized: return "maximized";
    case Look::Normal: return "normal at the stored bounds";
    case Look::FullScreen: return "full screen";
    case Look::FullDesktop: return "full desktop";
    }
    return "?";
}

struct StartForm {
    const char* name;
    QByteArray settings;  // written before the first start
    bool everyStart;      // written again before every start, else each start takes the last run's
    Look look;            // how the window shows
    std::vector<std::pair<const char*, Look>> keys;  // each key pressed, and what the window becomes
    std::vector<std::pair<const char*, const char*>> afterExit;  // settings after the exit
};

class WindowManager : public ::testing::TestWithParam<StartForm> {
protected:
    void SetUp() override
    {
        const QString missing = XSession::missingTools();
        if (!missing.isEmpty())
            GTEST_SKIP() << "needs Xvfb, openbox and xwininfo/xprop (packages xvfb, openbox, x11-utils); missing: "
                         << missing.toStdString();
        x = std::make_unique<XSession>(kScreen, kPanel);
        ASSERT_TRUE(x->ready()) << "Xvfb with openbox did not come up";
        workArea = x->workArea();
        QDir().mkpath(home.profileFolder());
    }

    bool matches(const XWindowLook& l, Look look) const
    {
        if (!l.viewable)
            return false;
        switch (look) {
        case Look::FullScreen:
            return l.has("FULLSCREEN") && l.frame.isNull() && l.client == x->screen();
        case Look::FullDesktop:
            return !l.has("FULLSCREEN") && l.maximized() && l.frame.isNull() && l.client == workArea;
        case Look::Maximized:
            return !l.has("FULLSCREEN") && l.maximized() && l.frame.top() > 0 && l.outer() == workArea;
        case Look::Normal:
            return !l.has("FULLSCREEN") && !l.maximized() && l.frame.top() > 0 && l.client.size() == kBounds.size()
                && l.outer().topLeft() == kBounds.topLeft();
        }
        return false;
    }
    // Waits until the window looks so; the last look seen is in `seen`.
    bool becomes(quint64 window, Look look, XWindowLook& seen)
    {
        return QTest::qWaitFor([&] { return matches(seen = x->look(window), look); }, kWait);
    }
    // The program's answer to a line, once it is there.
    QString ask(ProgramRun& run, const QByteArray& line, const QString& prefix)
    {
        const qsizetype before = run.linesStartingWith(prefix).size();
        run.send(line);
        if (!QTest::qWaitFor([&] { return run.linesStartingWith(prefix).size() > before; }, kWait))
            return {};
        return run.linesStartingWith(prefix).last();
    }
    QString setting(const char* key) const
    {
        for (const QByteArray& line : ReadFileBytes(home.settingsFile()).split('\n'))
            if (line.startsWith(QByteArray(key) + '='))
                return QString::fromUtf8(line.mid(qstrlen(key) + 1).trimmed());
        return QStringLiteral("<missing>");
    }

    std::unique_ptr<XSession> x;
    QRect workArea;
    ProgramHome home;
};

TEST_P(WindowManager, EachStartShowsTheStoredWindowAndTheKeysChangeItInPlace)
{
    const StartForm& form = GetParam();
    ASSERT_EQ(workArea, QRect(0, 0, kScreen.width(), kScreen.height() - kPanel));
    for (int start = 1; start <= kStarts; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        if (start == 1 || form.everyStart)
            WriteFileBytes(home.settingsFile(), kQuiet + form.settings);
        ProgramRun run(home, InstanceHostBinary(), {}, x->displayEnvironment());
        ASSERT_TRUE(run.waitForLine("READY", kWait)) << run.lines().join('\n').toStdString();
        const quint64 window = ask(run, "WINID", "WINID:").toULongLong();
        ASSERT_NE(window, 0u);

        XWindowLook seen;
        ASSERT_TRUE(becomes(window, form.look, seen)) << "wanted " << nameOf(form.look) << ", the X server has " << seen;
        // And it stays so: nothing of the start changes it afterwards.
        ASSERT_FALSE(ask(run, "PAGES", "PAGES:").isNull());
        EXPECT_TRUE(matches(seen = x->look(window), form.look)) << "then " << seen;

        for (const auto& [key, look] : form.keys) {
            ASSERT_FALSE(ask(run, QByteArray("KEY ") + key, "KEYED:").isNull());
            ASSERT_TRUE(becomes(window, look, seen))
                << key << " should give " << nameOf(look) << ", the X server has " << seen;
        }

        run.send("EXIT");
        ASSERT_TRUE(run.waitForExit(kWait));
        EXPECT_EQ(run.exitCode(), 0);
        for (const auto& [key, value] : form.afterExit)
            EXPECT_EQ(setting(key), value) << key;
    }
}

using Keys = std::vector<std::pair<const char*, Look>>;
using After = std::vector<std::pair<const char*, const char*>>;
INSTANTIATE_TEST_SUITE_P(
    StartForms, WindowManager,
    ::testing::Values(
        // A first start is maximised; full screen from there covers the screen, full desktop the
        // work area, and leaving full desktop after full screen leaves the window maximised.
        StartForm{"FirstStart", "", true, Look::Maximized,
                  Keys{{"F11", Look::FullScreen}, {"F12", Look::FullDesktop}, {"F12", Look::Maximized}},
                  After{{"Maximized", "yes"}, {"FullScreen", "no"}, {"FullDesktop", "no"}}},
        // Each start after one closed maximised is maximised again.
        StartForm{"AfterClosingMaximized", "Maximized=yes\r\n", false, Look::Maximized,
                  Keys{{"F11", Look::FullScreen}, {"ESC", Look::Maximized}}, After{{"Maximized", "yes"}}},
        // A normal window at its bounds: full screen and back, full desktop and back.
        StartForm{"Normal", kStoredNormal, false, Look::Normal,
                  Keys{{"F11", Look::FullScreen}, {"F11", Look::Normal}, {"F12", Look::FullDesktop}, {"ESC", Look::Normal}},
                  After{{"Maximized", "no"}, {"Left", "200"}, {"Top", "150"}, {"Width", "900"}, {"Height", "600"}}},
        StartForm{"FullScreen", kStoredNormal + "FullScreen=yes\r\n", true, Look::FullScreen,
                  Keys{{"F11", Look::Normal}}, After{{"FullScreen", "no"}, {"Maximized", "no"}, {"Left", "200"}}},
        StartForm{"FullDesktop", "Maximized=yes\r\nFullDesktop=yes\r\n", true, Look::FullDesktop,
                  Keys{{"F12", Look::Maximized}}, After{{"FullDesktop", "no"}, {"Maximized", "yes"}}}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace
