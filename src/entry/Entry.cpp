#include "entry/Entry.h"

#include "app/AppContext.h"
#include "app/BrowserApplication.h"
#include "app/FileProblemNotices.h"
#include "app/InterfaceLanguage.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "app/Version.h"
#include "browsing/EngineAtStart.h"
#include "finding/SearchEncoding.h"
#include "mainwindow/LanguageChoice.h"
#include "mainwindow/StatusBar.h"
#include "mainwindow/TfrmOrvexBrowser.h"
#include "pages/PageManager.h"
#include "options/DefaultBrowser.h"
#include "options/TfrmAbout.h"
#include "options/TfrmSetDefault.h"
#include "platform/EngineDownloads.h"
#include "platform/BrowsingData.h"
#include "platform/EngineProfile.h"
#include "platform/VisitedLinks.h"
#include "platform/ProxyRouting.h"
#include "platform/EnginePrompts.h"
#include "platform/FileDialogs.h"
#include "platform/FileRegistry.h"
#include "platform/Prompts.h"
#include "platform/SafeFile.h"
#include "platform/ScriptDialogChannel.h"
#include "platform/Shell.h"
#include "platform/SingleInstance.h"
#include "platform/SystemLocale.h"
#include "platform/WebEngineFactory.h"
#include "platform/WebEngineView.h"
#include "platform/XdgRegistration.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {
// The engine's renderer processes cannot start sandboxed for root; for a user they always are.
void ConfigureEngineSandbox()
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// How long a later start keeps trying to reach the instance that holds the marker: it may be
// starting, and listens only once its main window exists.
constexpr int kHandOverPatienceMs = 10000;
constexpr int kHandOverRetryMs = 200;

enum class InstanceOutcome { First, HandedOver, NoAnswer };

// Claims the marker, or hands the text to the instance that holds it. A marker that cannot be
// had at all makes this the first instance, without hand-overs.
InstanceOutcome ClaimOrHandOver(SingleInstance& instance, const QString& text, bool* withoutHandOver)
{
    *withoutHandOver = false;
    SingleInstance::Claim claim = instance.tryClaim();
    if (claim == SingleInstance::Claim::Unavailable) {
        *withoutHandOver = true;
        return InstanceOutcome::First;
    }
    if (claim == SingleInstance::Claim::Taken)
        return InstanceOutcome::First;
    // The patience is the whole wait of this start, the first attempt and its connects included
    // (a hand-over connects at most twice).
    const QDeadlineTimer patience(kHandOverPatienceMs);
    const auto connectMs = [&patience] { return int(std::min<qint64>(1000, patience.remainingTime() / 2)); };
    if (instance.handOver(text, 500, connectMs()))
        return InstanceOutcome::HandedOver;
    while (patience.remainingTime() > kHandOverRetryMs) {
        QThread::msleep(kHandOverRetryMs);
        // The other instance ended meanwhile: this one takes its place.
        claim = instance.tryClaim();
        if (claim == SingleInstance::Claim::Taken)
            return InstanceOutcome::First;
        if (claim == SingleInstance::Claim::Unavailable) {
            *withoutHandOver = true;
            return InstanceOutcome::First;
        }
        if (instance.handOver(text, 0, connectMs()))
            return InstanceOutcome::HandedOver;
    }
    return InstanceOutcome::NoAnswer;
}

QString NoHandOverText()
{
    return QCoreApplication::translate(
        "Entry", "Orvex Browser found no private folder to tell its later starts apart (the runtime folder, "
                 "the cache folder and the temporary folder are missing or others can use them). This window "
                 "runs on its own: opening Orvex Browser again starts another window instead of using this one.");
}

QString NoAnswerText()
{
    return QCoreApplication::translate(
        "Entry", "Orvex Browser is already running but does not answer. Wait until it answers or close it, "
                 "then start Orvex Browser again.");
}
}  // namespace

int BrowserMain(int argc, char** argv, const EntryHooks& hooks)
{
    AppContext ctx;
    ctx.commandLine = CommandLine::fromArgv(argc, argv);

    // Setting the engine's start page ends the program at once, before anything else starts.
    if (ctx.commandLine.isHomepageSwitch()) {
        FileRegistry registry;
        // A start page that could not be stored was said on the standard error; the exit code says it too.
        return registry.writeString(RegistryKey::EngineMain, RegistryKey::StartPageValue, ctx.commandLine.parameters.at(1))
            ? 0 : 1;
    }
    // The help and the version are told without starting anything, even while another
    // instance runs; a switch the program does not know is not taken for an address.
    switch (ctx.commandLine.leadingSwitch()) {
    case CommandLine::Switch::Help:
        std::fputs(CommandLineUsage(QStringLiteral("orvex")).toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Switch::Version:
        std::printf("%s %s\n", kProductName, kVersionText);
        return 0;
    case CommandLine::Switch::Unknown:
        std::fprintf(stderr, "orvex: unknown option %s\n%s\nTry 'orvex --help' for more information.\n",
                     ctx.commandLine.parameters.first().toLocal8Bit().constData(),
                     CommandLineUsage(QStringLiteral("orvex")).section(QLatin1Char('\n'), 0, 0).toLocal8Bit().constData());
        return 2;
    case CommandLine::Switch::None:
        break;
    }
    // The object-server switches need nothing of this program yet.
    if (ctx.commandLine.isServerSwitch())
        return 0;

    // One instance per user: a later start hands its text over and ends.
    // A start never ends unseen: a running instance that does not answer is reported, and
    // without a place for the marker this start runs on its own and says so.
    SingleInstance instance;
    bool withoutHandOver = false;
    const InstanceOutcome outcome = ClaimOrHandOver(
        instance, ctx.commandLine.hasParameters() ? ctx.commandLine.text() : QString(), &withoutHandOver);
    if (outcome == InstanceOutcome::HandedOver)
        return 0;

    // The engine's process settings come before the application exists.
    ctx.startupInProgress = true;
    ConfigureEngineSandbox();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    RegisterScriptDialogSchemes();
    // Site data the user cleared goes from the disk while no engine holds it: before the engine
    // starts (below), and here, after the engine has ended with the application.
    struct SiteDataRemoval {
        QString storageFolder;
        ~SiteDataRemoval() { EngineBrowsingData::RemoveClearedSiteData(storageFolder); }
    } siteDataRemoval;
    BrowserApplication app(argc, argv);
    // Files that cannot be read or saved are said on the standard error and in the main window.
    FileProblemNotices fileProblems;
    auto notify = [&hooks](QWidget* parent, const QString& text) {
        if (hooks.startNotice) {
            hooks.startNotice(text);
            return;
        }
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Orvex Browser"), text, QMessageBox::Ok, parent);
        box->setAttribute(Qt::WA_DeleteOnClose);
        if (parent)
            box->open();
        else
            box->exec();
    };
    if (outcome == InstanceOutcome::NoAnswer) {
        notify(nullptr, NoAnswerText());
        return 1;
    }

    // Later starts are heard from now on, not only once the main window exists: they need not
    // wait for the engine and the window, and their texts wait in the pending list.
    QMetaObject::Connection queueTexts =
        QObject::connect(&instance, &SingleInstance::textReceived, &app, [&ctx](const QString& text) {
            if (text.isEmpty())
                return;
            if (!ctx.pendingUrls)
                ctx.pendingUrls.emplace();
            ctx.pendingUrls->append(text);
        });
    instance.listen();
    if (hooks.listening)
        hooks.listening();

    // The folders, before anything reads or writes a file.
    ctx.programFolder = QDir::cleanPath(QCoreApplication::applicationDirPath()) + QLatin1Char('/');
    ctx.profileFolder = ResolveProfileFolder(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), ctx.programFolder);

    FileRegistry registry;
    MessageBoxPrompts prompts;
    // A profile that cannot be written is still read; the user is told once, before anything
    // could be lost by a change that will not last.
    if (QString reason; !FolderAcceptsWrites(ctx.profileFolder, &reason))
        prompts.inform(nullptr, ProfileNotWritableText(ctx.profileFolder, reason));
    // What an earlier run killed while saving left behind: the temporary files of processes
    // that no longer run, in the folders this program keeps (not the engine's own).
    RemoveStaleTemporaryFiles(ctx.profileFolder, {ctx.profileFolder + QStringLiteral("engine/storage"),
                                                  ctx.profileFolder + QStringLiteral("engine/cache")});
    RemoveStaleTemporaryFiles(QFileInfo(FileRegistry::defaultFilePath()).absolutePath());
    QtSystemLocale locale;
    QtFileDialogs dialogs;
    ctx.registry = &registry;
    ctx.prompts = &prompts;
    ctx.dialogs = &dialogs;
    ctx.locale = &locale;
    ctx.instance = &instance;

    // Settings, with the defaults that depend on this machine.
    SettingDefaultsContext defaults;
    defaults.programFolder = ctx.programFolder;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        defaults.screenSize = screen->size();
    defaults.languageFile = DefaultLanguageFile(locale.defaultLanguageId(), locale);
    defaults.searchEncoding = DefaultSearchEncoding(locale.defaultLanguageId(), locale);
    SetSettingDefaultsContext(defaults);
    OpenSettings(ctx.profileFolder + QStringLiteral("obrowser.ini"));
    // The engine starts with the first profile, and takes its process switches then.
    EngineAtStart::addStartSwitches();

    // Every page's engine on one persistent profile in the profile folder; home is the engine's
    // start page, read each time so that a later "-homepage" applies at once.
    siteDataRemoval.storageFolder = EngineProfile::StorageFolderOf(ctx.profileFolder);
    EngineBrowsingData::RemoveClearedSiteData(siteDataRemoval.storageFolder);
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
    engineProfile.setFileDialogs(&dialogs);
    WebEngineFactory engines(engineProfile);
    ctx.engines = &engines;
    ctx.shell = &shell;
    ctx.startupWindows = hooks.startupWindows;
    ctx.downloads = &engineProfile.downloads();
    // What the browsing history forgets, the engine's link colouring forgets too.
    EngineVisitedLinks visitedLinks(engineProfile.profile());
    ctx.visitedLinks = &visitedLinks;
    ctx.proxy = &engineProfile.proxyRouting();
    ctx.browsingData = &engineProfile.browsingData();
    ctx.engineControls = &engineProfile;

    // What the main window needs before it is created.
    ctx.showInTaskBar = ReadSetting(Key::ShowInTaskBar) != QLatin1String("no");
    ctx.languageFile = ReadSetting(Key::LangFile);
    // The splash is translated already: the language files are in "Lang" beside the program.
    SetLanguageFolder(ctx.programFolder + QStringLiteral("Lang/"));
    SetCurrentLanguageFile(ctx.languageFile);

    // Nothing leaves for the web before the user agent, the proxy, the Flash filter and the
    // content switches are in force, whichever page comes first.
    EngineAtStart::apply(engineProfile, &engineProfile.proxyRouting());
    // The first page's engine is made now. The page of the command line starts loading in it
    // while the window is being built (once a stored proxy is taken into use), with the content
    // switches its page will have; unless the program works offline, which the main window
    // restores.
    std::optional<QString> firstAddress;
    if (ctx.commandLine.hasParameters() && !ReadBool(Key::WorkOffline))
        firstAddress = PageManager::AddressOpenedAtOnce(ctx.commandLine.text(), PageManager::TextSource::CommandLine);
    engines.makeAhead(firstAddress.value_or(QString()), EngineAtStart::downloadControl());

    // The desktop's web browser: a program that is it refreshes its registration, one that is
    // not asks, unless the user asked not to be asked.
    XdgRegistration xdg(XdgFolders::FromEnvironment(QProcessEnvironment::systemEnvironment()));
    DefaultBrowser defaultBrowser(xdg, QCoreApplication::applicationFilePath());
    StartUpDefaultCheck(defaultBrowser, [&defaultBrowser, &prompts] {
        TfrmSetDefault question(defaultBrowser, &prompts);
        question.exec();
    });

    // The splash shows while the main window is created.
    if (ReadBool(Key::ShowSplash)) {
        auto* splash = new TfrmAbout([&ctx] { return ctx.startupInProgress; });
        splash->setAttribute(Qt::WA_DeleteOnClose);
        ctx.splash = splash;
        splash->show();
    }
    // The first page's engine has the thread to itself until the page has loaded, for a second
    // at most: the engine works on this thread too (the request, the response, each of the
    // page's requests), and building the window would hold back every one of those steps. The
    // splash paints meanwhile; the window is built once the page is there to show in it.
    engines.letAheadStart(1000);

    // The main window, and the hand-overs of later starts to it.
    int result = 0;
    {
        TfrmOrvexBrowser window(ctx);
        engines.parkAheadIn(&window);
        window.setDefaultBrowser(&defaultBrowser);
        fileProblems.attach(&window, window.tbtStatus()->fpStatusText);
        QObject::connect(&instance, &SingleInstance::activationRequested, &window, &TfrmOrvexBrowser::BringForward);
        QObject::disconnect(queueTexts);
        QObject::connect(&instance, &SingleInstance::textReceived, &window, &TfrmOrvexBrowser::WMCopyData);
        QObject::connect(&window, &TfrmOrvexBrowser::closeAccepted, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        if (hooks.mainWindowCreated)
            hooks.mainWindowCreated(window);
        if (withoutHandOver) {
            // Once the window is up, so that the notice shows over it.
            QPointer<TfrmOrvexBrowser> shown(&window);
            QTimer::singleShot(0, &window, [shown, notify] {
                if (shown)
                    notify(shown, NoHandOverText());
            });
        }
        result = app.exec();
        fileProblems.detach();
    }
    if (ctx.splash)
        delete ctx.splash;
    CloseSettings();
    instance.release();
    return result;
}
