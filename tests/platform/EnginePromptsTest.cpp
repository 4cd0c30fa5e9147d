// The program's own dialogs for the engine's questions: what they show, and that pressing Enter
// on any of them gives the safe answer.
#include "platform/EnginePrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `answer` on the next modal dialog, once it is open.
void OnNextDialog(std::function<void(QWidget*)> answer)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start(10);
}

void PressEnter(QWidget* dialog)
{
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, Qt::Key_Return);
}

} // namespace

TEST(DialogEnginePromptsTest, SignInNamesSiteAndRealmAsTextAndHidesThePassword)
{
    DialogEnginePrompts prompts;
    QString site, realm, warning;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    Qt::TextFormat realmFormat = Qt::AutoText;
    OnNextDialog([&](QWidget* dialog) {
        site = dialog->findChild<QLabel*>("lblSite")->text();
        auto* realmLabel = dialog->findChild<QLabel*>("lblRealm");
        realm = realmLabel->text();
        realmFormat = realmLabel->textFormat();
        warning = dialog->findChild<QLabel*>("lblUnencrypted") ? "shown" : "none";
        auto* password = dialog->findChild<QLineEdit*>("edtPassword");
        echo = password->echoMode();
        QTest::keyClicks(dialog->findChild<QLineEdit*>("edtUser"), "alice");
        QTest::keyClicks(password, "s3cret");
        PressEnter(password);
    });
    const auto answer = prompts.askSignIn(nullptr, {"intranet:8080", "Staff <b>only</b>", false, false});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->user, "alice");
    EXPECT_EQ(answer->password, "s3cret");
    EXPECT_EQ(site, "intranet:8080 asks for a user name and password.");
    EXPECT_EQ(realm, "The site says: \"Staff <b>only</b>\"");
    EXPECT_EQ(realmFormat, Qt::PlainText);
    EXPECT_EQ(warning, "shown");
    EXPECT_EQ(echo, QLineEdit::Password);

    // A proxy is named as one; Esc cancels.
    OnNextDialog([&](QWidget* dialog) {
        site = dialog->findChild<QLabel*>("lblSite")->text();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(prompts.askSignIn(nullptr, {"proxy.lan:3128", "", true, false}).has_value());
    EXPECT_EQ(site, "The proxy server proxy.lan:3128 asks for a user name and password.");
}

TEST(DialogEnginePromptsTest, EnterGivesTheSafeAnswerToEveryQuestion)
{
    DialogEnginePrompts prompts;
    const struct {
        const char* name;
        std::function<bool()> ask;  // true when the answer was the unsafe one
    } questions[] = {
        {"certificate", [&] { return prompts.askCertificateException(nullptr, "bad.example", "it has expired."); }},
        {"permission", [&] { return prompts.askPermission(nullptr, "a.example", SitePermission::Camera); }},
        {"scheme",
         [&] {
             return prompts.askOpenWithSystem(nullptr, QUrl("mailto:x@example.com"), true)
                 != EnginePrompts::SchemeAnswer::Refuse;
         }},
        {"replace", [&] { return prompts.askReplaceFile(nullptr, "/tmp/report.txt"); }},
        {"cancel downloads", [&] { return prompts.askCancelDownloads(nullptr, 2); }},
    };
    for (const auto& question : questions) {
        SCOPED_TRACE(question.name);
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        OnNextDialog([&](QWidget* dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                text = box->text();
                format = box->textFormat();
            }
            PressEnter(dialog);
        });
        EXPECT_FALSE(question.ask());
        EXPECT_FALSE(text.isEmpty());
        if (QString(question.name) != "cancel downloads")
            EXPECT_EQ(format, Qt::PlainText);
    }
}

TEST(DialogEnginePromptsTest, AlwaysIsOfferedOnlyWhenAsked)
{
    DialogEnginePrompts prompts;
    for (bool offer : {true, false}) {
        bool shown = !offer;
        OnNextDialog([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            shown = box->checkBox() != nullptr;
            if (box->checkBox())
                box->checkBox()->setChecked(true);
            box->button(QMessageBox::Yes)->click();
        });
        const auto answer = prompts.askOpenWithSystem(nullptr, QUrl("news:comp.lang.c"), offer);
        EXPECT_EQ(shown, offer);
        EXPECT_EQ(answer, offer ? EnginePrompts::SchemeAnswer::AlwaysOpen : EnginePrompts::SchemeAnswer::Open);
    }
}

TEST(DialogEnginePromptsTest, PropertiesShowThePagesTitleAsTextWithoutHoldingTheCaller)
{
    QWidget page;
    page.show();
    DialogEnginePrompts prompts;
    // Returns at once: the box stays open beside the page.
    prompts.showProperties(&page, {"<b>Bold</b> title", "http://127.0.0.1/a.html", 1234});
    QMessageBox* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (box = page.findChild<QMessageBox*>()) && box->isVisible(); }));
    EXPECT_EQ(box->windowTitle(), "Properties");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), "Title: <b>Bold</b> title\nAddress: http://127.0.0.1/a.html\nSize: 1234 bytes");
    PressEnter(box);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.findChild<QMessageBox*>() == nullptr; }));
}
