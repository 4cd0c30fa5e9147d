#include "entry/Entry.h"

#include "app/AppContext.h"
#include "app/BrowserApplication.h"
#include "app/FileProblemNotices.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "finding/SearchEncoding.h"
#include "mainwindow/LanguageChoice.h"
#include "mainwindow/StatusBar.h"
#include "mainwindow/TfrmOrvexBrowser.h"
#include "options/TfrmAbout.h"
#include "platform/EngineDownloads.h"
#include "platform/EngineProfile.h"
#include "platform/EnginePrompts.h"
#include "platform/FileRegistry.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "platform/SingleInstance.h"
#include "platform/SystemLocale.h"
#include "platform/WebEngineView.h"

#include <QDir>
#include <QScreen>
#include <QStandardPaths>
#include <memory>
#include <unistd.h>

namespace {
// The engine's renderer processes cannot start sandboxed for root; for a user they always are.
void ConfigureEngineSandbox()
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// Whether this program is the system's default browser; the registration arrives later.
bool IsDefaultBrowser()
{
    return false;
}
}  // namespace

int BrowserMain(int argc, char** argv, const EntryHooks& hooks)
{
    AppContext ctx;
    ctx.commandLine = CommandLine::fromArgv(argc, argv);

    // 1. Setting the engine's start page ends the program at once.
    if (ctx.commandLine.isHomepageSwitch()) {
        FileRegistry registry;
        // A start page that could not be stored was said on the standard error; the exit code says it too.
        return registry.writeString(RegistryKey::EngineMain, RegistryKey::StartPageValue, ctx.commandLine.parameters.at(1))
            ? 0 : 1;
    }
    // The object-server switches need nothing of this program yet.
    if (ctx.commandLine.isServerSwitch())
        return 0;

    // 2. One instance per user: a later start hands its text over and ends.
    SingleInstance instance;
    if (!instance.claim()) {
        instance.handOver(ctx.commandLine.hasParameters() ? ctx.commandLine.text() : QString());
        return 0;
    }

    // 3.-4.
    ctx.startupInProgress = true;
    ConfigureEngineSandbox();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    BrowserApplication app(argc, argv);
    // Files that cannot be read or saved are said on the standard error and in the main window.
    FileProblemNotices fileProblems;

    // 5. Folders.
    ctx.programFolder = QDir::cleanPath(QCoreApplication::applicationDirPath()) + QLatin1Char('/');
    ctx.profileFolder = ResolveProfileFolder(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), ctx.programFolder);

    FileRegistry registry;
    MessageBoxPrompts prompts;
    // A profile that cannot be written is still read; the user is told once, before anything
    // could be lost by a change that will not last.
    if (QString reason; !FolderAcceptsWrites(ctx.profileFolder, &reason))
        prompts.inform(nullptr, ProfileNotWritableText(ctx.profileFolder, reason));
    QtSystemLocale locale;
    ctx.registry = &registry;
    ctx.prompts = &prompts;
    ctx.locale = &locale;
    ctx.instance = &instance;

    // Every page's engine on one persistent profile in the profile folder; home is the engine's
    // start page, read each time so that a later "-homepage" applies at once.
    EngineProfile engineProfile(ctx.profileFolder);
    engineProfile.setHomePageSource([&registry] {
        const auto page = registry.readString(RegistryKey::EngineMain, RegistryKey::StartPageValue);
        return page && !page->isEmpty() ? *page : QStringLiteral("about:blank");
    });
    // The pages' sign-ins, certificates, permissions, other programs' links and downloads are
    // asked with the program's dialogs and opened by the desktop.
    DialogEnginePrompts enginePrompts;
    DesktopShell shell;
    engineProfile.setPrompts(&enginePrompts);
    engineProfile.setShell(&shell);
    WebEngineFactory engines(engineProfile);
    ctx.engines = &engines;
    ctx.shell = &shell;
    ctx.downloads = &engineProfile.downloads();

    // 6. Settings, with the defaults that depend on this machine.
    SettingDefaultsContext defaults;
    defaults.programFolder = ctx.programFolder;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        defaults.screenSize = screen->size();
    defaults.languageFile = DefaultLanguageFile(locale.defaultLanguageId(), locale);
    defaults.searchEncoding = DefaultSearchEncoding(locale.defaultLanguageId(), locale);
    SetSettingDefaultsContext(defaults);
    OpenSettings(ctx.profileFolder + QStringLiteral("obrowser.ini"));

    // 7.-8.
    ctx.showInTaskBar = ReadSetting(Key::ShowInTaskBar) != QLatin1String("no");
    ctx.languageFile = ReadSetting(Key::LangFile);

    // 9. The default-browser check.
    if (!IsDefaultBrowser())
        ReadBool(Key::CheckDefault);

    // 10. Splash.
    if (ReadBool(Key::ShowSplash)) {
        auto* splash = new TfrmAbout([&ctx] { return ctx.startupInProgress; });
        splash->setAttribute(Qt::WA_DeleteOnClose);
        ctx.splash = splash;
        splash->show();
        splash->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    // 11. The main window, and the hand-overs of later starts to it.
    int result = 0;
    {
        TfrmOrvexBrowser window(ctx);
        fileProblems.attach(&window, window.statusBar()->fpStatusText);
        QObject::connect(&instance, &SingleInstance::activationRequested, &window, &TfrmOrvexBrowser::BringForward);
        QObject::connect(&instance, &SingleInstance::textReceived, &window, &TfrmOrvexBrowser::WMCopyData);
        QObject::connect(&window, &TfrmOrvexBrowser::closeAccepted, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        instance.listen();
        if (hooks.mainWindowCreated)
            hooks.mainWindowCreated(window);
        result = app.exec();
        fileProblems.detach();
    }
    if (ctx.splash)
        delete ctx.splash;
    CloseSettings();
    instance.release();
    return result;
}
