#include "platform/EnginePrompts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

constexpr const char* kCaption = "Orvex Browser";

QString say(const char* text)
{
    return QCoreApplication::translate("EnginePrompts", text);
}

// Addresses from pages can be long enough to push the buttons off the screen.
QString shortened(const QString& text, int length = 300)
{
    return text.size() > length ? text.left(length) + QStringLiteral("...") : text;
}

// Every text that came from a page or a server is shown as it is: never as markup.
void plain(QMessageBox& box)
{
    box.setTextFormat(Qt::PlainText);
}

class SignInDialog : public QDialog {
public:
    SignInDialog(QWidget* parent, const EnginePrompts::SignInRequest& request) : QDialog(parent)
    {
        setObjectName("frmSignIn");
        setWindowTitle(QString::fromLatin1(kCaption));
        auto* layout = new QVBoxLayout(this);

        auto* asks = new QLabel(this);
        asks->setObjectName("lblSite");
        asks->setTextFormat(Qt::PlainText);
        asks->setWordWrap(true);
        asks->setText(request.proxy ? say("The proxy server %1 asks for a user name and password.").arg(request.site)
                                    : say("%1 asks for a user name and password.").arg(request.site));
        layout->addWidget(asks);

        if (!request.realm.isEmpty()) {
            auto* realm = new QLabel(this);
            realm->setObjectName("lblRealm");
            realm->setTextFormat(Qt::PlainText);
            realm->setWordWrap(true);
            realm->setText(say("The site says: \"%1\"").arg(shortened(request.realm, 200)));
            layout->addWidget(realm);
        }
        if (!request.secure) {
            auto* warning = new QLabel(say("Your user name and password will be sent without encryption."), this);
            warning->setObjectName("lblUnencrypted");
            warning->setWordWrap(true);
            layout->addWidget(warning);
        }

        auto* form = new QFormLayout;
        m_user = new QLineEdit(this);
        m_user->setObjectName("edtUser");
        m_password = new QLineEdit(this);
        m_password->setObjectName("edtPassword");
        m_password->setEchoMode(QLineEdit::Password);
        // Input methods must neither learn nor suggest what is typed here.
        m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        form->addRow(say("&User name:"), m_user);
        form->addRow(say("&Password:"), m_password);
        layout->addLayout(form);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setText(say("Sign in"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        m_user->setFocus();
    }

    ~SignInDialog() override { m_password->clear(); }

    QString user() const { return m_user->text(); }
    QString password() const { return m_password->text(); }

private:
    QLineEdit* m_user;
    QLineEdit* m_password;
};

// A script's alert, confirm or prompt: beside its page's window, not modal.
class ScriptDialog : public QDialog {
public:
    ScriptDialog(QWidget* parent, const EnginePrompts::ScriptDialogRequest& request) : QDialog(parent)
    {
        using Kind = EnginePrompts::ScriptDialogRequest::Kind;
        setObjectName("frmScriptDialog");
        setWindowTitle(request.site.isEmpty() ? QString::fromLatin1(kCaption)
                                              : say("%1 says").arg(shortened(request.site, 100)));
        auto* layout = new QVBoxLayout(this);
        auto* message = new QLabel(this);
        message->setObjectName("lblMessage");
        message->setTextFormat(Qt::PlainText);
        message->setWordWrap(true);
        message->setTextInteractionFlags(Qt::TextSelectableByMouse);
        message->setText(shortened(request.message, 5000));
        layout->addWidget(message);
        if (request.kind == Kind::Prompt) {
            m_text = new QLineEdit(request.defaultText, this);
            m_text->setObjectName("edtText");
            layout->addWidget(m_text);
        }
        if (request.offerStop) {
            m_stop = new QCheckBox(say("Prevent this page from creating additional dialogs"), this);
            m_stop->setObjectName("chkStopDialogs");
            layout->addWidget(m_stop);
        }
        auto* buttons = new QDialogButtonBox(request.kind == Kind::Alert ? QDialogButtonBox::Ok
                                                                           : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                             this);
        buttons->button(QDialogButtonBox::Ok)->setDefault(true);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        if (m_text)
            m_text->setFocus();
        else
            buttons->button(QDialogButtonBox::Ok)->setFocus();
        connect(this, &QDialog::finished, this, [this, kind = request.kind](int result) {
            EnginePrompts::ScriptDialogAnswer answer;
            answer.accepted = kind == Kind::Alert || result == QDialog::Accepted;
            if (answer.accepted)
                answer.text = text();
            answer.stopDialogs = stop();
            if (auto answered = std::exchange(m_answered, {}))
                answered(answer);
        });
    }

    QString text() const { return m_text ? m_text->text() : QString(); }
    bool stop() const { return m_stop && m_stop->isChecked(); }

    // Called once, when the dialog closes; not when it is destroyed open.
    void whenFinished(EnginePrompts::ScriptDialogAnswered answered) { m_answered = std::move(answered); }

private:
    EnginePrompts::ScriptDialogAnswered m_answered;
    QLineEdit* m_text = nullptr;
    QCheckBox* m_stop = nullptr;
};

// Ends the dialog as cancelled when the page it belongs to is hidden (closed, minimised, its
// window hidden) or goes.
class PageWatch : public QObject {
public:
    // Goes with the dialog.
    PageWatch(QWidget* page, QDialog* dialog) : QObject(dialog), m_dialog(dialog)
    {
        page->installEventFilter(this);
        connect(page, &QObject::destroyed, this, [this] {
            if (m_dialog)
                m_dialog->reject();
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if ((event->type() == QEvent::Hide || event->type() == QEvent::Destroy) && m_dialog)
            m_dialog->reject();
        return false;
    }

private:
    QPointer<QDialog> m_dialog;
};

} // namespace

QString SitePermissionText(SitePermission permission)
{
    switch (permission) {
    case SitePermission::Location:
        return say("know your location");
    case SitePermission::Notifications:
        return say("show notifications");
    case SitePermission::Microphone:
        return say("use your microphone");
    case SitePermission::Camera:
        return say("use your camera");
    case SitePermission::CameraAndMicrophone:
        return say("use your camera and microphone");
    case SitePermission::MouseLock:
        return say("hide and hold the mouse pointer");
    case SitePermission::Screen:
        return say("see your screen");
    case SitePermission::ScreenAndSound:
        return say("see your screen and hear its sound");
    }
    return QString();
}

std::optional<EnginePrompts::SignIn> DialogEnginePrompts::askSignIn(QWidget* parent, const SignInRequest& request)
{
    SignInDialog dialog(parent, request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return SignIn{dialog.user(), dialog.password()};
}

bool DialogEnginePrompts::askCertificateException(QWidget* parent, const QString& host, const QString& problem)
{
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kCaption),
                    say("The security certificate of %1 cannot be trusted: %2\n\n"
                       "Someone may be pretending to be this site or reading what you send to it. "
                       "Go on to %1 anyway, until the program closes?")
                        .arg(host, problem),
                    QMessageBox::Yes | QMessageBox::No, parent);
    plain(box);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool DialogEnginePrompts::askPermission(QWidget* parent, const QString& site, SitePermission permission)
{
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kCaption),
                    say("%1 wants to %2.").arg(site, SitePermissionText(permission)), QMessageBox::NoButton, parent);
    plain(box);
    QPushButton* allow = box.addButton(say("&Allow"), QMessageBox::AcceptRole);
    QPushButton* deny = box.addButton(say("&Deny"), QMessageBox::RejectRole);
    box.setDefaultButton(deny);
    box.setEscapeButton(deny);
    box.exec();
    return box.clickedButton() == allow;
}

EnginePrompts::SchemeAnswer DialogEnginePrompts::askOpenWithSystem(QWidget* parent, const QUrl& url, bool offerAlways)
{
    const QString target = url.isLocalFile() ? url.toLocalFile() : url.toDisplayString();
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kCaption),
                    say("This link is opened by another program:\n%1\n\nOpen it?").arg(shortened(target)),
                    QMessageBox::Yes | QMessageBox::No, parent);
    plain(box);
    box.setDefaultButton(QMessageBox::No);
    if (offerAlways)
        box.setCheckBox(new QCheckBox(say("Always open %1: links without asking").arg(url.scheme()), &box));
    if (box.exec() != QMessageBox::Yes)
        return SchemeAnswer::Refuse;
    return box.checkBox() && box.checkBox()->isChecked() ? SchemeAnswer::AlwaysOpen : SchemeAnswer::Open;
}

QString DialogEnginePrompts::askSaveFile(QWidget* parent, const QString& suggestedPath)
{
    // Replacing a file is asked separately, the same way for every way of choosing it.
    return QFileDialog::getSaveFileName(parent, say("Save File"), suggestedPath, QString(), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

bool DialogEnginePrompts::askReplaceFile(QWidget* parent, const QString& path)
{
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kCaption),
                    say("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::No, parent);
    plain(box);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool DialogEnginePrompts::askCancelDownloads(QWidget* parent, int running)
{
    const QString text = running == 1 ? say("A download is still running. Cancel it and close the program?")
                                      : say("%1 downloads are still running. Cancel them and close the program?").arg(running);
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kCaption), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void DialogEnginePrompts::showProperties(QWidget* parent, const PageProperties& properties)
{
    auto* box = new QMessageBox(QMessageBox::Information, say("Properties"),
                                say("Title: %1\nAddress: %2\nSize: %3 bytes")
                                    .arg(properties.title, properties.address)
                                    .arg(properties.bytes),
                                QMessageBox::Ok, parent);
    plain(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

QObject* EnginePrompts::openScriptDialog(QWidget* page, const ScriptDialogRequest& request, ScriptDialogAnswered answered)
{
    const ScriptDialogAnswer answer = askScriptDialog(page, request);
    answered(answer);
    return nullptr;
}

QObject* DialogEnginePrompts::openScriptDialog(QWidget* page, const ScriptDialogRequest& request,
                                               ScriptDialogAnswered answered)
{
    // Beside the page's own window, which is neither blocked nor owns the dialog's life: the
    // dialog goes once it is answered, whatever happens to the window meanwhile.
    auto* dialog = new ScriptDialog(page ? page->window() : nullptr, request);
    dialog->setWindowFlag(Qt::Dialog);
    dialog->setWindowModality(Qt::NonModal);
    dialog->whenFinished([dialog, answered = std::move(answered)](const ScriptDialogAnswer& answer) {
        dialog->hide();
        dialog->deleteLater();
        answered(answer);
    });
    if (page)
        new PageWatch(page, dialog);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

EnginePrompts::ScriptDialogAnswer DialogEnginePrompts::askScriptDialog(QWidget* page, const ScriptDialogRequest& request)
{
    ScriptDialogAnswer answer;
    bool done = false;
    QEventLoop loop;
    QPointer<QObject> dialog = openScriptDialog(page, request, [&](const ScriptDialogAnswer& given) {
        answer = given;
        done = true;
        loop.quit();
    });
    if (dialog && !done) {
        QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
        // The program quitting ends every loop, this one too.
        loop.exec();
    }
    // Nothing of the dialog may call back into this frame once it returns.
    delete dialog.data();
    return done ? answer : ScriptDialogAnswer{};
}
