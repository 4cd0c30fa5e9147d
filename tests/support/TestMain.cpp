// Test entry: the program's own application object on the offscreen platform, for every test.
#include "app/BrowserApplication.h"
#include "platform/ScriptDialogChannel.h"

#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // ORVEX_TEST_PLATFORM runs chosen tests on a real display instead (xcb under Xvfb with a
    // window manager), where the window manager answers full screen and maximise requests.
    const QByteArray platform = qgetenv("ORVEX_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    // As for the program: the engine's renderers cannot run sandboxed for root.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    RegisterScriptDialogSchemes();
    BrowserApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
