// The questions the engine's pages make the program ask: a sign-in, going on to a site whose
// certificate failed, a site's permission, a link for another program, where to save a download
// and the downloads still running at exit; and the page's properties it shows. The program asks
// with dialogs; tests script them.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QObject;
class QWidget;

// What a site may ask to use.
enum class SitePermission {
    Location,
    Notifications,
    Microphone,
    Camera,
    CameraAndMicrophone,
    MouseLock,
    Screen,
    ScreenAndSound,
};

// The permission as the question names it: "know your location", "use your camera", ...
QString SitePermissionText(SitePermission permission);

class EnginePrompts {
public:
    virtual ~EnginePrompts() = default;

    struct SignInRequest {
        QString site;      // host, with the port when the address gives one; the proxy for a proxy
        QString realm;     // the server's own words: shown as plain text, never as markup
        bool proxy = false;
        bool secure = false;  // the password travels encrypted
    };
    struct SignIn {
        QString user;
        QString password;
    };
    // The user name and password the user typed, or nothing when the user cancels.
    // Implementations keep nothing of what was typed.
    virtual std::optional<SignIn> askSignIn(QWidget* parent, const SignInRequest& request) = 0;

    // The user chose to go on to a host whose certificate failed: true to go on for this run.
    virtual bool askCertificateException(QWidget* parent, const QString& host, const QString& problem) = 0;

    // A site asks to use something: true for Allow, false for Deny.
    virtual bool askPermission(QWidget* parent, const QString& site, SitePermission permission) = 0;

    // A link for another program (mailto:, a local file the engine does not show). Always
    // means: open links of this scheme without asking from now on.
    enum class SchemeAnswer { Refuse, Open, AlwaysOpen };
    virtual SchemeAnswer askOpenWithSystem(QWidget* parent, const QUrl& url, bool offerAlways) = 0;

    // Where to save a download, starting at a free name in the download folder; empty when the
    // user cancels.
    virtual QString askSaveFile(QWidget* parent, const QString& suggestedPath) = 0;
    // The chosen file exists: true to replace it.
    virtual bool askReplaceFile(QWidget* parent, const QString& path) = 0;
    // The program is closing with downloads still running: true to cancel them and close.
    virtual bool askCancelDownloads(QWidget* parent, int running) = 0;

    // The document's properties, shown over the page without waiting for the user.
    struct PageProperties {
        QString title;    // the page's own words: plain text, never markup
        QString address;
        qint64 bytes = 0;  // of the document as the engine holds it now
    };
    virtual void showProperties(QWidget* parent, const PageProperties& properties) = 0;

    // A page's script asks with alert(), confirm() or prompt().
    struct ScriptDialogRequest {
        enum class Kind { Alert, Confirm, Prompt };
        Kind kind = Kind::Alert;
        QString site;         // the page's origin, for the caption
        QString message;      // the page's own words: plain text, never markup
        QString defaultText;  // what a prompt's box starts with
        // The page asked several times in a row: offer to stop its further dialogs.
        bool offerStop = false;
    };
    struct ScriptDialogAnswer {
        bool accepted = false;  // OK (an alert's answer is always taken as OK)
        QString text;           // a prompt's text
        bool stopDialogs = false;
    };
    // Asked on behalf of the page's view. Only that page waits: other pages, hand-overs and the
    // main window go on, and the question ends as cancelled when the page goes or is hidden.
    virtual ScriptDialogAnswer askScriptDialog(QWidget* page, const ScriptDialogRequest& request) = 0;
    // The same question without waiting for it. answered is called once: when the user
    // answers, or as cancelled when the question ends (the page is hidden or goes), later from
    // the event loop or before this returns. The result is the open question, nullptr once
    // answered; when it is destroyed before an answer, answered is not called. This one asks
    // with askScriptDialog.
    using ScriptDialogAnswered = std::function<void(const ScriptDialogAnswer&)>;
    virtual QObject* openScriptDialog(QWidget* page, const ScriptDialogRequest& request, ScriptDialogAnswered answered);
};

// The program's questions: dialogs with the caption "Orvex Browser"; the safe answer is the
// default of each.
class DialogEnginePrompts : public EnginePrompts {
public:
    std::optional<SignIn> askSignIn(QWidget* parent, const SignInRequest& request) override;
    bool askCertificateException(QWidget* parent, const QString& host, const QString& problem) override;
    bool askPermission(QWidget* parent, const QString& site, SitePermission permission) override;
    SchemeAnswer askOpenWithSystem(QWidget* parent, const QUrl& url, bool offerAlways) override;
    QString askSaveFile(QWidget* parent, const QString& suggestedPath) override;
    bool askReplaceFile(QWidget* parent, const QString& path) override;
    bool askCancelDownloads(QWidget* parent, int running) override;
    void showProperties(QWidget* parent, const PageProperties& properties) override;
    // A dialog beside the page's window, not modal: the page's view is disabled meanwhile.
    ScriptDialogAnswer askScriptDialog(QWidget* page, const ScriptDialogRequest& request) override;
    // The same dialog; the event loop goes on.
    QObject* openScriptDialog(QWidget* page, const ScriptDialogRequest& request, ScriptDialogAnswered answered) override;
};
