// An engine for tests: records every call it gets, holds the state the test gives it, and sends
// the events the test asks for. The factory keeps every engine it made.
#pragma once

#include "platform/Engine.h"

#include <QList>
#include <QPointer>
#include <functional>

class ScriptedEngine : public Engine {
    Q_OBJECT
public:
    using Engine::Engine;

    // Every call, in order: "navigate:<text>", "goBack", "goForward", "goHome", "refresh",
    // "refreshBypassingCache", "stop", "travel:<offset>", "loadBlank", "setDownloadControl:<mask>",
    // "setFormsAutoComplete:<0|1>", "edit:<Cut|Copy|Paste|SelectAll>", "saveAs",
    // "print:<dialog|direct>", "pageSetup", "printPreview", "properties", "find",
    // "activateDocument".
    QStringList log;
    // The calls whose log entry starts with prefix (e.g. "navigate:").
    QStringList calls(const QString& prefix) const;
    QString lastNavigated;

    // State the engine reports.
    QString location;
    QString title;
    bool isBusy = false;
    bool document = false;
    QStringList back;
    QStringList forward;
    int downloadControlMask = 0;
    bool formsAutoCompleteOn = true;

    void navigate(const QString& text) override;
    void goBack() override { log << "goBack"; }
    void goForward() override { log << "goForward"; }
    void goHome() override { log << "goHome"; }
    void refresh() override { log << "refresh"; }
    void refreshBypassingCache() override { log << "refreshBypassingCache"; }
    void stop() override { log << "stop"; }
    void travel(int offset) override { log << QStringLiteral("travel:%1").arg(offset); }
    void loadBlank() override { log << "loadBlank"; }

    QString locationUrl() const override { return location; }
    QString locationName() const override { return title; }
    bool busy() const override { return isBusy; }
    bool hasDocument() const override { return document; }
    QStringList backTitles() const override { return back; }
    QStringList forwardTitles() const override { return forward; }

    void setDownloadControl(int mask) override;
    int downloadControl() const override { return downloadControlMask; }
    void setFormsAutoComplete(bool on) override;
    bool formsAutoComplete() const override { return formsAutoCompleteOn; }

    void edit(EditCommand command) override;
    void saveAs() override { log << "saveAs"; }
    void print(bool withDialog) override { log << (withDialog ? "print:dialog" : "print:direct"); }
    void pageSetup() override { log << "pageSetup"; }
    void printPreview() override { log << "printPreview"; }
    void properties() override { log << "properties"; }
    void find() override { log << "find"; }
    void activateDocument() override { log << "activateDocument"; }

    // Events. Those that carry state also set it (title, location, lock state).
    void emitTitle(const QString& text);
    void emitStatusText(const QString& text) { emit statusTextChanged(text); }
    void emitIcon(const QIcon& icon) { emit iconChanged(icon); }
    void emitProgress(int progress, int maximum) { emit progressChanged(progress, maximum); }
    void emitCommandState(int command, bool enabled) { emit commandStateChanged(command, enabled); }
    void emitDownloadBegin() { emit downloadBegin(); }
    void emitDownloadComplete() { emit downloadComplete(); }
    void emitBeforeNavigate(const QString& address) { emit beforeNavigate(address); }
    void emitNavigateComplete(const QString& address);
    void emitDocumentComplete() { emit documentComplete(); }
    void emitWindowSetLeft(int x) { emit windowSetLeft(x); }
    void emitWindowSetTop(int y) { emit windowSetTop(y); }
    void emitWindowSetWidth(int width) { emit windowSetWidth(width); }
    void emitWindowSetHeight(int height) { emit windowSetHeight(height); }
    void emitWindowSetResizable(bool resizable) { emit windowSetResizable(resizable); }
    void emitSecureLockIcon(int state) { emit secureLockIconChanged(state); }
    void emitContextMenu() { emit contextMenuShown(); }
    void emitCloseQuery() { emit closeQuery(); }
    void emitQuit() { emit quit(); }

    // A whole top-level load in the order the program's engine reports one: before-navigate,
    // download begin, progress, navigate-complete, title, then at the end progress 0 of 100,
    // both command states, the lock state, download complete and document complete. busy() is
    // true in between; the back and forward lists are left as the test set them.
    void simulateLoad(const QString& address, const QString& pageTitle, int lockState = 0);

    // The page asks for a new window; the answer of the shell's handler.
    Engine* askNewWindow(const NewWindowRequest& request) { return requestNewWindow(request); }
    Engine* askNewWindow(const QString& url, NewWindowRequest::Kind kind = NewWindowRequest::Kind::Window,
                         bool userInitiated = false);

    // Find and the shell's scripts: logged as "findText:<text>:<flags>" and "runShellScript", the
    // script kept in `scripts`; answered from the event loop by the test's functions (nothing
    // found and an invalid value without them), unless the engine went meanwhile.
    std::function<FindResult(const QString& text, int flags)> findAnswer;
    std::function<QVariant(const QString& script)> scriptAnswer;
    QStringList scripts;
    void findText(const QString& text, int flags, FindCallback done) override;
    void runShellScript(const QString& script, ScriptCallback done) override;
};

class ScriptedEngineFactory : public EngineFactory {
public:
    Engine* createEngine(QWidget* parent) override;

    // Every engine made, in order; an engine destroyed since reads as null.
    QList<QPointer<ScriptedEngine>> engines;
    ScriptedEngine* last() const { return engines.isEmpty() ? nullptr : engines.last().data(); }
    // Runs on every new engine before it is handed out.
    std::function<void(ScriptedEngine&)> onCreate;
};
