// What a main window of the tests runs on: a temporary profile with a file registry, scripted
// prompts, file dialogs and engines, a recording shell, and the program's context over them.
#pragma once

#include "app/AppContext.h"
#include "app/SettingsKeys.h"
#include "platform/FileRegistry.h"
#include "support/RecordingShell.h"
#include "support/ScriptedEngine.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProfile.h"

#include <QGuiApplication>
#include <QScreen>
#include <functional>
#include <memory>

struct ProgramParts {
    // Fills the context with the parts and makes the settings' defaults those of the temporary
    // program folder and this screen.
    void fillContext(std::function<bool()> trayAvailable)
    {
        registry = std::make_unique<FileRegistry>(profile.registryFile());
        ctx.programFolder = profile.root() + "/program/";
        ctx.profileFolder = profile.folder();
        ctx.registry = registry.get();
        ctx.prompts = &prompts;
        ctx.dialogs = &dialogs;
        ctx.engines = &engines;
        ctx.shell = &shell;
        ctx.trayAvailable = std::move(trayAvailable);
        SettingDefaultsContext defaults;
        defaults.programFolder = ctx.programFolder;
        defaults.screenSize = QGuiApplication::primaryScreen()->size();
        SetSettingDefaultsContext(defaults);
    }

    TempProfile profile;
    std::unique_ptr<FileRegistry> registry;
    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    ScriptedEngineFactory engines;
    RecordingShell shell;
    AppContext ctx;
};
