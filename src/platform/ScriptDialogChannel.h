// The private way a page's script dialogs reach the program without holding the program up:
// the page's alert(), confirm() and prompt() make a synchronous request to a scheme of the
// program, which is kept open until the user answers. Only that page's renderer waits; the
// program and every other page go on.
//
// Each page has a number and a secret; a request is taken only with both, from the origin the
// page shows. Anything else fails, and the page falls back to the engine's own dialog.
#pragma once

#include <QHash>
#include <QPointer>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;
class QWebEngineUrlRequestJob;

// Registers the schemes with the engine; must run before the application object exists. The
// web scheme serves http, https and other network pages; file pages reach only local schemes.
void RegisterScriptDialogSchemes();
// Whether the schemes were registered in this run.
bool ScriptDialogSchemesRegistered();
// Whether the scheme is one of these: pages never navigate to them.
bool IsScriptDialogScheme(const QString& scheme);

// One side of the channel: told of the requests that carry its number and secret.
class ScriptDialogEndpoint : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The secret the page's script sends; made once, random.
    virtual QByteArray secret() const = 0;
    // The address of the document that may ask; requests from other origins are refused.
    virtual QUrl documentUrl() const = 0;
    // A request that carried the right secret: the endpoint answers or fails the job, now or
    // later.
    virtual void requestStarted(QWebEngineUrlRequestJob* job) = 0;
};

class ScriptDialogChannel : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    static constexpr char kWebScheme[] = "orvex-dialog";
    static constexpr char kLocalScheme[] = "orvex-dialog-local";

    // Serves the schemes on the profile, when they were registered.
    explicit ScriptDialogChannel(QWebEngineProfile* profile, QObject* parent = nullptr);
    ~ScriptDialogChannel() override;

    // The number the endpoint's requests carry; the endpoint leaves when it is destroyed.
    quint64 attach(ScriptDialogEndpoint* endpoint);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // Equal without telling by its time how much of a guess was right.
    static bool sameSecret(const QByteArray& a, const QByteArray& b);
    // Whether a request from initiator may ask for the document at documentUrl.
    static bool sameOrigin(const QUrl& initiator, const QUrl& documentUrl);

private:
    QWebEngineProfile* m_profile;
    quint64 m_next = 1;
    QHash<quint64, QPointer<ScriptDialogEndpoint>> m_endpoints;
};
