// Desktop tools run to their end within a time limit, with their answer bounded.
#include "platform/Shell.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

TEST(RunTool, AToolIsAnsweredOnlyWhenItEndsByItselfInTime)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const struct {
        const char* script;
        int timeoutMs;
        bool ran;
        int exitCode;
        qsizetype outputSize;
    } cases[] = {
        {"printf 'other.desktop\\n'", 10000, true, 0, 14},
        {"exit 3", 10000, true, 3, 0},
        // A tool that never ends is stopped: the caller's window does not wait for it.
        {"sleep 60", 300, false, -1, 0},
        {"kill -9 $$", 10000, false, -1, 0},
        // A tool that talks without end gives at most the bound.
        {"yes | head -c 200000", 10000, true, 0, 64 * 1024},
    };
    for (const auto& c : cases) {
        const ToolResult result = RunTool("/bin/sh", {"-c", QString::fromLatin1(c.script)}, env, c.timeoutMs);
        EXPECT_EQ(result.ran, c.ran) << c.script;
        if (c.ran)
            EXPECT_EQ(result.exitCode, c.exitCode) << c.script;
        EXPECT_EQ(result.output.size(), c.outputSize) << c.script;
    }
    EXPECT_FALSE(RunTool("/nonexistent/xdg-mime", {}, env).ran);
}
