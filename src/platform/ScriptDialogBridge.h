// One page's script dialogs (alert, confirm, prompt), asked through the profile's prompts for
// that page alone. The page's script asks over the profile's dialog channel, so the program and
// the other pages go on while the user answers; the engine's own dialog callback, which must
// wait for the answer, is the way left for frames the script does not serve. A page that is not
// shown, or one that the user stopped, is answered at once; after a few in a row the dialog
// offers to stop the page's further dialogs until it loads a new document.
#pragma once

#include "platform/EnginePrompts.h"
#include "platform/ScriptDialogChannel.h"
#include "platform/ScriptDialogGate.h"

#include <QPointer>

class EngineProfile;
class QWebEnginePage;
class QWebEngineUrlRequestJob;
class QWidget;

class ScriptDialogBridge : public ScriptDialogEndpoint {
    Q_OBJECT
public:
    // page: the widget the dialogs belong to (hidden, they end); content: disabled while one is
    // open. Serves webPage's documents over the profile's channel.
    ScriptDialogBridge(EngineProfile& profile, QWebEnginePage* webPage, QWidget* page, QWidget* content);
    ~ScriptDialogBridge() override;

    // The engine's own callback: waits for the answer in a loop of the event loop.
    EnginePrompts::ScriptDialogAnswer askWaiting(const EnginePrompts::ScriptDialogRequest& request);
    // A dialog is open through askWaiting: the engine returns into the page once it ends.
    bool waiting() const { return m_waiting > 0; }
    // The page loads a new document: its dialogs count afresh and may show again.
    void newDocument() { m_gate.newDocument(); }

    // The script the page's documents run at their creation, for the page's number and secret.
    static QString pageScript(quint64 number, const QByteArray& secret);

    QByteArray secret() const override { return m_secret; }
    QUrl documentUrl() const override;
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    // False when the request is answered at once; else counts it as open and sets its offer.
    bool admit(EnginePrompts::ScriptDialogRequest& request);
    void ended(const EnginePrompts::ScriptDialogAnswer& answer);
    void answered(const EnginePrompts::ScriptDialogAnswer& answer);
    void requestGone();
    // "0" for cancelled, "1" and a prompt's text for OK.
    static void reply(QWebEngineUrlRequestJob* job, const EnginePrompts::ScriptDialogAnswer& answer);

    EngineProfile& m_profile;
    QWebEnginePage* m_webPage;
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_content;
    QByteArray m_secret;
    ScriptDialogGate m_gate;
    int m_open = 0;
    int m_waiting = 0;
    bool m_offeredStop = false;

    // The request of the dialog open now, and the dialog.
    bool m_pending = false;
    QPointer<QWebEngineUrlRequestJob> m_job;
    QPointer<QObject> m_dialog;
};
