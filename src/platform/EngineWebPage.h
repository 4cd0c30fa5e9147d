// The engine's page: the navigations it asks about go to an observer, which decides what loads,
// and its script dialogs to a handler that asks for this page alone.
#pragma once

#include "platform/EnginePrompts.h"

#include <QWebEnginePage>
#include <functional>

class EngineWebPage : public QWebEnginePage {
public:
    using NavigationObserver = std::function<bool(const QUrl&, int, bool)>;
    using DialogHandler = std::function<EnginePrompts::ScriptDialogAnswer(const EnginePrompts::ScriptDialogRequest&)>;
    EngineWebPage(QWebEngineProfile* profile, QObject* parent, NavigationObserver observer);
    // Cleared when the engine goes; the page itself may outlive it by a dialog.
    void setDialogHandler(DialogHandler handler) { m_dialogs = std::move(handler); }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

    // The engine's own script dialogs block the whole program; these ask for this page alone.
    void javaScriptAlert(const QUrl& origin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultText, QString* result) override;

private:
    EnginePrompts::ScriptDialogAnswer ask(EnginePrompts::ScriptDialogRequest::Kind kind, const QUrl& origin,
                                          const QString& message, const QString& defaultText);

    NavigationObserver m_observer;
    DialogHandler m_dialogs;
};
