/*
 * Passes the engine's navigation checks and script dialogs on to two callbacks. The three dialog
 * overrides all go through ask(), which builds one request and waits for the handler's answer;
 * each override then returns only the part its script call needs.
 */
#include "platform/EngineWebPage.h"

EngineWebPage::EngineWebPage(QWebEngineProfile* profile, QObject* parent, NavigationObserver observer)
    : QWebEnginePage(profile, parent), m_observer(std::move(observer))
{
}

bool EngineWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Without an observer every navigation is refused.
    return m_observer ? m_observer(url, int(type), isMainFrame) : false;
}

void EngineWebPage::javaScriptAlert(const QUrl& origin, const QString& message)
{
    ask(EnginePrompts::ScriptDialogRequest::Kind::Alert, origin, message, QString());
}

bool EngineWebPage::javaScriptConfirm(const QUrl& origin, const QString& message)
{
    return ask(EnginePrompts::ScriptDialogRequest::Kind::Confirm, origin, message, QString()).accepted;
}

bool EngineWebPage::javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultText,
                                     QString* result)
{
    const EnginePrompts::ScriptDialogAnswer answer =
        ask(EnginePrompts::ScriptDialogRequest::Kind::Prompt, origin, message, defaultText);
    // A cancelled prompt leaves the result untouched.
    if (answer.accepted && result)
        *result = answer.text;
    return answer.accepted;
}

EnginePrompts::ScriptDialogAnswer EngineWebPage::ask(EnginePrompts::ScriptDialogRequest::Kind kind, const QUrl& origin,
                                                     const QString& message, const QString& defaultText)
{
    // Without a handler the default answer, not accepted, returns at once, so a confirm or prompt
    // counts as cancelled.
    if (!m_dialogs)
        return {};
    EnginePrompts::ScriptDialogRequest request;
    request.kind = kind;
    request.site = origin.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                   | QUrl::RemoveUserInfo | QUrl::StripTrailingSlash);
    request.message = message;
    request.defaultText = defaultText;
    // A copy: the engine may go while the question is open, and with it the handler.
    const DialogHandler handler = m_dialogs;
    return handler(request);
}
