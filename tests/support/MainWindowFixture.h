// A main window on a temporary profile with a file registry, scripted prompts and a
// notification area the test switches on and off; the texts it opens are recorded.
#pragma once

#include "app/AppContext.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "mainwindow/TfrmOrvexBrowser.h"
#include "pages/PageManager.h"
#include "platform/FileRegistry.h"
#include "support/ProgramParts.h"
#include "support/QtPrinters.h"
#include "support/RecordingShell.h"
#include "support/ScriptedEngine.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProfile.h"
#include "support/Waits.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class MainWindowFixture : public ::testing::Test, public ProgramParts {
protected:
    void SetUp() override
    {
        fillContext([this] { return trayAvailable; });
        // The tips and the donation reminder stay closed unless a test opens them.
        ctx.startupWindows = false;
    }
    void TearDown() override
    {
        window.reset();
        CloseSettings();
    }

    void writeSettingsFile(const QByteArray& content)
    {
        QFile f(profile.settingsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray settingsFile() const
    {
        QFile f(profile.settingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The value of a key in the file on disk, or a null string.
    QString fileValue(const QString& key) const
    {
        for (const QByteArray& line : settingsFile().split('\n')) {
            const QString text = QString::fromUtf8(line).trimmed();
            if (text.startsWith(key + "=", Qt::CaseInsensitive))
                return text.mid(key.size() + 1);
        }
        return QString();
    }

    TfrmOrvexBrowser& create()
    {
        OpenSettings(profile.settingsFile());
        window = std::make_unique<TfrmOrvexBrowser>(ctx);
        // No key is held unless a test says so.
        window->pages().setModifierSource([this] { return heldModifiers; });
        QObject::connect(&window->pages(), &PageManager::textOpened, [this](const QString& t) { opened << t; });
        return *window;
    }
    TfrmOrvexBrowser& start()
    {
        create();
        EXPECT_TRUE(QTest::qWaitFor([this] { return window->startupComplete(); }, 10000));
        return *window;
    }

    // Lets posted closes, queued work and deferred deletions run.
    static void letPendingWorkRun()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool trayAvailable = true;
    Qt::KeyboardModifiers heldModifiers = Qt::NoModifier;
    QStringList opened;
    std::unique_ptr<TfrmOrvexBrowser> window;
};
