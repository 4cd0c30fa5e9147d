#include "platform/ScriptDialogBridge.h"

#include "platform/EngineProfile.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestJob>
#include <QWidget>

namespace {

// Random, as hex: it goes into a script and an address unchanged.
QByteArray makeSecret()
{
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

QString siteOf(const QUrl& origin)
{
    return origin.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo
                           | QUrl::StripTrailingSlash);
}

// Runs before the document's own scripts, in its world, and takes what it uses then, so that
// the page changing those later changes nothing here. Frames of another origin than the top
// document's are not served (nor told the secret's use): their dialogs take the engine's way.
// The page replacing alert() and the others is its own business. Whatever fails here (the
// channel refused, synchronous requests not allowed) falls back to the engine's dialog.
// The answer is "0" (cancelled) or "1" and a prompt's text.
constexpr const char kScript[] = R"JS((function () {
'use strict';
let served = false;
try { served = window.top === window || window.top.location.origin === window.location.origin; } catch (e) {}
if (!served)
    return;
const apply = Reflect.apply, Request = XMLHttpRequest, slice = String.prototype.slice, text = String;
const open = Request.prototype.open, send = Request.prototype.send;
const status = Object.getOwnPropertyDescriptor(Request.prototype, 'status').get;
const response = Object.getOwnPropertyDescriptor(Request.prototype, 'responseText').get;
const encode = encodeURIComponent;
const engineAlert = window.alert, engineConfirm = window.confirm, enginePrompt = window.prompt;
const base = (window.location.origin === 'file://' ? '%SCHEME_LOCAL%' : '%SCHEME_WEB%') + ':ask?p=%NUMBER%&t=%SECRET%';
let asked = 0;
function words(value) {
    return value === undefined ? '' : apply(slice, text(value), [0, 20000]);
}
function ask(kind, message, start) {
    try {
        let address = base + '&n=' + (++asked) + '&k=' + kind + '&m=' + encode(words(message));
        if (kind === 'p')
            address += '&d=' + encode(words(start));
        const request = new Request();
        apply(open, request, ['GET', address, false]);
        apply(send, request, []);
        return apply(status, request, []) === 200 ? apply(response, request, []) : null;
    } catch (e) {
        return null;
    }
}
window.alert = function alert(message) {
    if (ask('a', message) === null)
        return apply(engineAlert, window, [words(message)]);
};
window.confirm = function confirm(message) {
    const answer = ask('c', message);
    return answer === null ? apply(engineConfirm, window, [words(message)]) : answer[0] === '1';
};
window.prompt = function prompt(message, start) {
    const answer = ask('p', message, start);
    if (answer === null)
        return apply(enginePrompt, window, [words(message), words(start)]);
    return answer[0] === '1' ? apply(slice, answer, [1]) : null;
};
})();)JS";

} // namespace

ScriptDialogBridge::ScriptDialogBridge(EngineProfile& profile, QWebEnginePage* webPage, QWidget* page, QWidget* content)
    : m_profile(profile), m_webPage(webPage), m_page(page), m_content(content),
      m_secret(makeSecret())
{
    if (!ScriptDialogSchemesRegistered())
        return;
    const quint64 number = profile.scriptDialogs().attach(this);
    QWebEngineScript script;
    script.setName(QStringLiteral("orvex-script-dialogs"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(pageScript(number, m_secret));
    webPage->scripts().insert(script);
}

ScriptDialogBridge::~ScriptDialogBridge()
{
    // The page goes with its dialog open: the request ends, failed, and the dialog with it.
    if (m_pending) {
        m_pending = false;
        if (m_dialog) {
            m_dialog->disconnect(this);
            delete m_dialog.data();
        }
        if (m_job)
            m_job->fail(QWebEngineUrlRequestJob::RequestAborted);
    }
    if (m_content)
        m_content->setEnabled(true);
}

QString ScriptDialogBridge::pageScript(quint64 number, const QByteArray& secret)
{
    return QString::fromLatin1(kScript)
        .replace(QLatin1String("%SCHEME_LOCAL%"), QLatin1String(ScriptDialogChannel::kLocalScheme))
        .replace(QLatin1String("%SCHEME_WEB%"), QLatin1String(ScriptDialogChannel::kWebScheme))
        .replace(QLatin1String("%NUMBER%"), QString::number(number))
        .replace(QLatin1String("%SECRET%"), QString::fromLatin1(secret));
}

QUrl ScriptDialogBridge::documentUrl() const
{
    return m_webPage->url();
}

bool ScriptDialogBridge::admit(EnginePrompts::ScriptDialogRequest& request)
{
    // Answered at once: dialogs the user stopped, a second one while this page's first is open
    // (from another frame), and those of a page no one can see (closing, or its window hidden).
    if (!m_profile.prompts() || m_gate.stopped() || m_open > 0 || !m_page || !m_page->isVisible())
        return false;
    request.offerStop = m_gate.opening();
    m_offeredStop = request.offerStop;
    ++m_open;
    if (m_content)
        m_content->setEnabled(false);
    return true;
}

void ScriptDialogBridge::ended(const EnginePrompts::ScriptDialogAnswer& answer)
{
    --m_open;
    if (m_content)
        m_content->setEnabled(true);
    m_gate.closed(answer.stopDialogs && m_offeredStop);
}

EnginePrompts::ScriptDialogAnswer ScriptDialogBridge::askWaiting(const EnginePrompts::ScriptDialogRequest& asked)
{
    EnginePrompts::ScriptDialogRequest request = asked;
    if (!admit(request))
        return {};
    QPointer<ScriptDialogBridge> self(this);
    ++m_waiting;
    const EnginePrompts::ScriptDialogAnswer answer = m_profile.prompts()->askScriptDialog(m_page, request);
    if (!self)
        return {};
    --m_waiting;
    ended(answer);
    return answer;
}

void ScriptDialogBridge::requestStarted(QWebEngineUrlRequestJob* job)
{
    using Kind = EnginePrompts::ScriptDialogRequest::Kind;
    const QUrlQuery query(job->requestUrl());
    const QString kind = query.queryItemValue(QStringLiteral("k"));
    EnginePrompts::ScriptDialogRequest request;
    if (kind == QLatin1String("a"))
        request.kind = Kind::Alert;
    else if (kind == QLatin1String("c"))
        request.kind = Kind::Confirm;
    else if (kind == QLatin1String("p"))
        request.kind = Kind::Prompt;
    else {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    request.site = siteOf(job->initiator());
    request.message = query.queryItemValue(QStringLiteral("m"), QUrl::FullyDecoded);
    request.defaultText = query.queryItemValue(QStringLiteral("d"), QUrl::FullyDecoded);
    if (!admit(request)) {
        reply(job, {});
        return;
    }
    m_job = job;
    m_pending = true;
    // A request that ends first (its frame went) takes its dialog with it.
    connect(job, &QObject::destroyed, this, &ScriptDialogBridge::requestGone);
    QPointer<ScriptDialogBridge> self(this);
    QObject* dialog = m_profile.prompts()->openScriptDialog(m_page, request, [self](const EnginePrompts::ScriptDialogAnswer& answer) {
        if (self)
            self->answered(answer);
    });
    if (!self || !dialog)
        return;
    if (!m_pending) {
        delete dialog;
        return;
    }
    m_dialog = dialog;
    // A dialog that goes unanswered (its window went) is cancelled.
    connect(dialog, &QObject::destroyed, this, [this] {
        if (m_pending)
            answered({});
    });
}

void ScriptDialogBridge::answered(const EnginePrompts::ScriptDialogAnswer& answer)
{
    if (!m_pending)
        return;
    m_pending = false;
    if (m_dialog)
        m_dialog->disconnect(this);
    m_dialog = nullptr;
    QWebEngineUrlRequestJob* job = m_job.data();
    m_job = nullptr;
    ended(answer);
    if (!job)
        return;
    job->disconnect(this);
    reply(job, answer);
}

void ScriptDialogBridge::reply(QWebEngineUrlRequestJob* job, const EnginePrompts::ScriptDialogAnswer& answer)
{
    auto* body = new QBuffer(job);
    body->setData(answer.accepted ? QByteArray("1") + answer.text.toUtf8() : QByteArray("0"));
    body->open(QIODevice::ReadOnly);
    job->reply("text/plain;charset=utf-8", body);
}

void ScriptDialogBridge::requestGone()
{
    if (!m_pending)
        return;
    m_pending = false;
    if (m_dialog) {
        m_dialog->disconnect(this);
        m_dialog->deleteLater();
    }
    m_dialog = nullptr;
    ended({});
}
