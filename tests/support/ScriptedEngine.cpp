#include "support/ScriptedEngine.h"

#include <QTimer>

QStringList ScriptedEngine::calls(const QString& prefix) const
{
    QStringList out;
    for (const QString& entry : log)
        if (entry.startsWith(prefix))
            out << entry;
    return out;
}

void ScriptedEngine::navigate(const QString& text)
{
    log << "navigate:" + text;
    lastNavigated = text;
}

void ScriptedEngine::setDownloadControl(int mask)
{
    log << QStringLiteral("setDownloadControl:%1").arg(mask);
    downloadControlMask = mask;
}

void ScriptedEngine::setFormsAutoComplete(bool on)
{
    log << QStringLiteral("setFormsAutoComplete:%1").arg(on ? 1 : 0);
    formsAutoCompleteOn = on;
}

void ScriptedEngine::edit(EditCommand command)
{
    static const char* const names[] = {"Cut", "Copy", "Paste", "SelectAll"};
    log << QStringLiteral("edit:%1").arg(names[int(command)]);
}

void ScriptedEngine::emitTitle(const QString& text)
{
    title = text;
    emit titleChanged(text);
}

void ScriptedEngine::emitNavigateComplete(const QString& address)
{
    location = address;
    emit navigateComplete(address);
}

void ScriptedEngine::simulateLoad(const QString& address, const QString& pageTitle, int lockState)
{
    emit beforeNavigate(address);
    isBusy = true;
    document = true;
    emit downloadBegin();
    emit progressChanged(1, 100);
    emitNavigateComplete(address);
    emit commandStateChanged(1, !forward.isEmpty());
    emit commandStateChanged(2, !back.isEmpty());
    emitTitle(pageTitle);
    emit progressChanged(100, 100);
    isBusy = false;
    emit progressChanged(0, 100);
    emit commandStateChanged(1, !forward.isEmpty());
    emit commandStateChanged(2, !back.isEmpty());
    emit secureLockIconChanged(lockState);
    emit downloadComplete();
    emit documentComplete();
}

Engine* ScriptedEngine::askNewWindow(const QString& url, NewWindowRequest::Kind kind, bool userInitiated)
{
    NewWindowRequest request;
    request.kind = kind;
    request.url = QUrl(url);
    request.userInitiated = userInitiated;
    return requestNewWindow(request);
}

void ScriptedEngine::findText(const QString& text, int flags, FindCallback done)
{
    log << QStringLiteral("findText:%1:%2").arg(text).arg(flags);
    const FindResult result = findAnswer ? findAnswer(text, flags) : FindResult{};
    QTimer::singleShot(0, this, [result, done = std::move(done)] {
        if (done)
            done(result);
    });
}

void ScriptedEngine::runShellScript(const QString& script, ScriptCallback done)
{
    log << "runShellScript";
    scripts << script;
    const QVariant value = scriptAnswer ? scriptAnswer(script) : QVariant();
    QTimer::singleShot(0, this, [value, done = std::move(done)] {
        if (done)
            done(value);
    });
}

Engine* ScriptedEngineFactory::createEngine(QWidget* parent)
{
    auto* engine = new ScriptedEngine(parent);
    if (onCreate)
        onCreate(*engine);
    engines << engine;
    return engine;
}
