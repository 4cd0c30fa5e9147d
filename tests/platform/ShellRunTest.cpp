// Programs started by the desktop shell get their arguments one by one, as they were given:
// no shell reads them, and a program named with a leading "-" is started by its path.
#include "platform/Shell.h"

#include "support/TestDesktop.h"

#include <QTest>

namespace {

// The arguments the recording program was started with, NUL-separated, once it has written them.
QStringList recordedArguments(const QString& file)
{
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(file); }, 30000))
        return {"<not started>"};
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {"<unreadable>"};
    QStringList args;
    for (const QByteArray& part : f.readAll().split('\0'))
        args << QString::fromUtf8(part);
    args.removeLast();  // after the last NUL
    return args;
}

TEST(ShellRun, ArgumentsReachTheProgramUnchanged)
{
    TestDesktop d;
    const QString out = d.dir.path() + "/args";
    ScopedEnv target("ORVEX_TEST_ARGS", out.toUtf8());
    const QByteArray record = "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$ORVEX_TEST_ARGS.part\"\n"
                              "mv \"$ORVEX_TEST_ARGS.part\" \"$ORVEX_TEST_ARGS\"\n";
    d.program("record-args", record);
    const QString dashed = d.program("-dashed", record);
    const struct {
        const char* program;
        QStringList args;
    } cases[] = {
        {"record-args", {"mailto:?subject=a%20b&body=c"}},
        {"record-args", {"two words", "  padded  ", ""}},
        {"record-args", {"\"double\" 'single'", "a & b", "a;b|c", "$HOME", "`id`", "$(id)", "*", "\\n"}},
        {"record-args", {"Grüße", "日本語", "emoji 😀"}},
        {"record-args", {"-rf", "--help", "-"}},
        {"-dashed", {"--version", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join('|').toStdString());
        QFile::remove(out);
        ASSERT_TRUE(DesktopShell().run(QString::fromUtf8(c.program), c.args));
        EXPECT_EQ(recordedArguments(out), c.args);
    }
    EXPECT_EQ(FindProgram("-dashed"), dashed);
}

TEST(ShellRun, ProgramsThatAreNotThereOrCannotRunAreRefused)
{
    TestDesktop d;
    WriteTestFile(d.dir.path() + "/bin/not-executable", "#!/bin/sh\n");
    QDir().mkpath(d.dir.path() + "/bin/a-folder");
    for (const QString& program : {QString("no-such-program"), QString("not-executable"), d.dir.path() + "/bin/a-folder",
                                   QString("bin/record-args"), QString()}) {
        SCOPED_TRACE(program.toStdString());
        EXPECT_EQ(FindProgram(program), QString());
        EXPECT_FALSE(DesktopShell().run(program, {}));
    }
}

}  // namespace
