// The questions the real engine's pages make the program ask, against a local server: sign-in,
// certificates that fail, site permissions and links for other programs.
#include "platform/EngineDecisions.h"
#include "support/EngineFixture.h"
#include "support/HttpFixture.h"
#include "support/PageWaits.h"

#include <QWebEngineProfile>

namespace {

QString page(const QString& title, const QString& body = QString())
{
    return QStringLiteral("<!DOCTYPE html><html><head><title>%1</title></head><body>%2</body></html>").arg(title, body);
}

// A link filling the top of the page, so that a click lands on it.
QString bigLink(const QString& id, const QString& href)
{
    return QStringLiteral("<a id='%1' href='%2' style='display:block;width:400px;height:150px'>%1</a>").arg(id, href);
}

} // namespace

// Sign-in ----------------------------------------------------------------------------------------

struct SignInCase {
    const char* name;
    std::vector<std::optional<EnginePrompts::SignIn>> answers;
    const char* title;         // what the page ends on
    int questions;
    int authorizedRequests;    // requests that carried the right credentials
    friend void PrintTo(const SignInCase& c, std::ostream* out) { *out << c.name; }
};

class EngineSignIn : public EngineFixture, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(EngineSignIn, TheDialogNamesSiteAndRealmAndItsAnswerReachesTheServer)
{
    const SignInCase& c = GetParam();
    HttpFixture http;
    const QByteArray right = "Basic " + QByteArray("alice:s3cret").toBase64();
    http.route("/staff.html", [&](const HttpFixture::Request& request) {
        if (request.header("Authorization") == right)
            return HttpFixture::Response{200, {}, page("Welcome").toUtf8()};
        // The realm is the server's text: shown as it is, never as markup.
        return HttpFixture::Response{401, {{"WWW-Authenticate", "Basic realm=\"Staff <b>only</b>\""}},
                                     page("Denied", "no entry").toUtf8()};
    });
    for (const auto& answer : c.answers)
        prompts.signIns.push_back(answer);

    WebEngineView& view = make();
    ASSERT_TRUE(load(view, http.url("/staff.html")));
    ASSERT_TRUE(waitForTitle(view, c.title));

    const QString question = QStringLiteral("127.0.0.1:%1|Staff <b>only</b>|page|unencrypted").arg(http.port());
    EXPECT_EQ(prompts.signInQuestions, QStringList(c.questions, question));
    int authorized = 0;
    for (const HttpFixture::Request& request : http.requests())
        authorized += request.header("Authorization") == right;
    EXPECT_EQ(authorized, c.authorizedRequests);
    EXPECT_EQ(view.locationUrl(), http.url("/staff.html").toString());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, EngineSignIn,
    ::testing::Values(SignInCase{"Right", {EnginePrompts::SignIn{"alice", "s3cret"}}, "Welcome", 1, 1},
                      SignInCase{"WrongThenRight",
                                 {EnginePrompts::SignIn{"alice", "guess"}, EnginePrompts::SignIn{"alice", "s3cret"}},
                                 "Welcome", 2, 1},
                      // Cancelled: the server's own refusal is shown and nothing more is sent.
                      SignInCase{"Cancelled", {std::nullopt}, "Denied", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Certificates -----------------------------------------------------------------------------------

class EngineCertificates : public EngineFixture {};

TEST_F(EngineCertificates, ASelfSignedSiteIsRefusedUntilTheUserChoosesToGoOn)
{
    const auto made = MakeSelfSignedCertificate(folder.root());
    if (!made)
        GTEST_SKIP() << "openssl is needed to make a test certificate";
    HttpFixture https(made->first, made->second);
    ASSERT_TRUE(https.isListening());
    https.page("/secret.html", page("Secret", "the secret"));
    const QUrl address = https.url("/secret.html");

    WebEngineView& view = make();
    QStringList locks;
    QObject::connect(&view, &Engine::secureLockIconChanged, &view, [&](int s) { locks << QString::number(s); });
    ASSERT_TRUE(load(view, address));
    // Refused with a page that says what is wrong; the address stays the page's.
    ASSERT_TRUE(waitForText(view, "security certificate"));
    EXPECT_TRUE(text(view).contains("not issued by an authority this computer trusts")) << text(view).toStdString();
    EXPECT_EQ(view.locationUrl(), address.toString());
    EXPECT_EQ(https.hits("/secret.html"), 0);
    EXPECT_FALSE(locks.contains("6"));

    // A script following the link itself is no choice of the user's: nothing is asked.
    evaluate(view, "location.href = document.getElementById('goOn').href; 0");
    // The user goes on and then says no: still refused.
    prompts.certificateAnswers = {false};
    ASSERT_TRUE(click(view, "#goOn"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.certificateQuestions.isEmpty(); }, kEngineWait));
    ASSERT_EQ(prompts.certificateQuestions.size(), 1);
    EXPECT_TRUE(prompts.certificateQuestions[0].startsWith("127.0.0.1|it was not issued by an authority"))
        << prompts.certificateQuestions[0].toStdString();
    // The yes below must fetch the page once: a late fetch of this refusal would make it twice.
    EXPECT_EQ(https.hits("/secret.html"), 0);
    EXPECT_TRUE(text(view).contains("security certificate"));

    // Now yes: the site loads, never as a secure one.
    prompts.certificateAnswers = {true};
    ASSERT_TRUE(click(view, "#goOn"));
    ASSERT_TRUE(waitForTitle(view, "Secret"));
    EXPECT_EQ(prompts.certificateQuestions.size(), 2);
    EXPECT_EQ(https.hits("/secret.html"), 1);
    EXPECT_FALSE(locks.contains("6"));

    // For the rest of this run the same site opens in other pages without a question.
    WebEngineView& other = make();
    ASSERT_TRUE(load(other, address));
    ASSERT_TRUE(waitForTitle(other, "Secret"));
    EXPECT_EQ(prompts.certificateQuestions.size(), 2);
}

TEST_F(EngineCertificates, WithoutAnyoneToAskTheSiteStaysRefused)
{
    const auto made = MakeSelfSignedCertificate(folder.root());
    if (!made)
        GTEST_SKIP() << "openssl is needed to make a test certificate";
    HttpFixture https(made->first, made->second);
    https.page("/secret.html", page("Secret"));
    engineProfile->setPrompts(nullptr);

    WebEngineView& view = make();
    ASSERT_TRUE(load(view, https.url("/secret.html")));
    ASSERT_TRUE(waitForText(view, "security certificate"));
    // A link for another program, clicked after the one to go on: its navigation comes after
    // that of the first click, and it opens (the scheme allowed) only after what the program
    // queued for that one has run.
    engineProfile->decisions().allowScheme("mailto");
    evaluate(view, QStringLiteral("document.body.insertAdjacentHTML('afterbegin', \"%1\"); 0")
                       .arg(bigLink("later", "mailto:later@example.org")));
    ASSERT_TRUE(click(view, "#goOn"));
    ASSERT_TRUE(click(view, "#later"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.opened.size() == 1; }, kEngineWait));
    EXPECT_TRUE(text(view).contains("security certificate"));
    // Nothing let the site through: another page of it is refused as well, and nothing of it
    // was fetched by then.
    WebEngineView& other = make();
    ASSERT_TRUE(load(other, https.url("/secret.html")));
    EXPECT_TRUE(waitForText(other, "security certificate"));
    EXPECT_EQ(https.hits("/secret.html"), 0);
}

// Permissions ------------------------------------------------------------------------------------

struct PermissionCase {
    const char* name;
    const char* script;  // sets the title to what the page learned
    bool allow;
    const char* result;
    const char* what;
    friend void PrintTo(const PermissionCase& c, std::ostream* out) { *out << c.name; }
};

class EnginePermissions : public EngineFixture, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(EnginePermissions, ThePageGetsTheUsersAnswerAskedOncePerSite)
{
    const PermissionCase& c = GetParam();
    HttpFixture http;
    http.page("/ask.html", page("Ask"));
    WebEngineView& view = make();
    ASSERT_TRUE(load(view, http.url("/ask.html")));

    prompts.permissionAnswers = {c.allow};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        evaluate(view, "document.title = 'asking'; " + QString::fromLatin1(c.script) + "; 0");
        ASSERT_TRUE(waitForTitle(view, c.result)) << view.locationName().toStdString();
    }
    // The second request of the run was answered from the first answer.
    EXPECT_EQ(prompts.permissionQuestions, QStringList{QStringLiteral("127.0.0.1:%1|%2").arg(http.port()).arg(c.what)});
}

INSTANTIATE_TEST_SUITE_P(
    Features, EnginePermissions,
    ::testing::Values(
        PermissionCase{"LocationDenied",
                       "navigator.geolocation.getCurrentPosition(() => document.title = 'located',"
                       " e => document.title = 'error ' + e.code)",
                       false, "error 1", "know your location"},
        PermissionCase{"NotificationsDenied", "Notification.requestPermission().then(r => document.title = r)", false,
                       "denied", "show notifications"},
        PermissionCase{"NotificationsAllowed", "Notification.requestPermission().then(r => document.title = r)", true,
                       "granted", "show notifications"}),
    [](const auto& info) { return std::string(info.param.name); });

// Links for other programs -------------------------------------------------------------------------

class EngineOtherSchemes : public EngineFixture {};

TEST_F(EngineOtherSchemes, ALinkGoesToTheShellOnlyAfterTheUserAgrees)
{
    HttpFixture http;
    const QString mail = "mailto:someone@example.com?subject=Hello";
    http.page("/links.html", page("Links", bigLink("mail", mail)));
    WebEngineView& view = make();
    QStringList announced;
    QObject::connect(&view, &Engine::beforeNavigate, &view, [&](const QString& a) { announced << a; });
    ASSERT_TRUE(load(view, http.url("/links.html")));
    announced.clear();

    // Refused, opened once, then always: each asked; once always, never asked again.
    const EnginePrompts::SchemeAnswer answers[] = {EnginePrompts::SchemeAnswer::Refuse, EnginePrompts::SchemeAnswer::Open,
                                                   EnginePrompts::SchemeAnswer::AlwaysOpen};
    const int opened[] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        prompts.schemeAnswers = {answers[i]};
        ASSERT_TRUE(click(view, "#mail"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.schemeQuestions.size() == i + 1; }, kEngineWait));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shell.opened.size() == opened[i]; }, kEngineWait));
    }
    EXPECT_EQ(prompts.schemeQuestions[0], mail + "|always");
    ASSERT_TRUE(click(view, "#mail"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.opened.size() == 3; }, kEngineWait));
    EXPECT_EQ(prompts.schemeQuestions.size(), 3);
    EXPECT_EQ(shell.opened.last(), QUrl(mail));

    // The page never went anywhere.
    EXPECT_EQ(view.locationUrl(), http.url("/links.html").toString());
    EXPECT_TRUE(announced.isEmpty()) << announced.join(' ').toStdString();
    // Always holds for later runs too.
    EXPECT_TRUE(EngineDecisions(engineProfile->storageFolder() + "allowed-schemes.txt").schemeAllowed("mailto"));
}

TEST_F(EngineOtherSchemes, ScriptsCannotHandLinksOnAndTypedOnesAreAskedToo)
{
    HttpFixture http;
    http.page("/links.html", page("Links", bigLink("news", "news:comp.lang.c")));
    WebEngineView& view = make();
    ASSERT_TRUE(load(view, http.url("/links.html")));

    // Without a click the engine refuses it before anyone is asked; the click that follows
    // is the only question.
    evaluate(view, "location.href = 'news:comp.lang.c'; 0");
    ASSERT_TRUE(click(view, "#news"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.schemeQuestions.isEmpty(); }, kEngineWait));

    // An address typed for another program is asked about the same way, and the page stays.
    // Its question comes after anything more the script or the click could have brought.
    prompts.schemeAnswers = {EnginePrompts::SchemeAnswer::Open};
    view.navigate("irc://irc.example.org/help");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.opened.size() == 1; }, kEngineWait));
    EXPECT_EQ(shell.opened[0], QUrl("irc://irc.example.org/help"));
    EXPECT_EQ(prompts.schemeQuestions.size(), 2);
    EXPECT_EQ(prompts.schemeQuestions.value(0), "news:comp.lang.c|always");
    EXPECT_EQ(view.locationUrl(), http.url("/links.html").toString());
}

// Script dialogs -----------------------------------------------------------------------------

class EngineScriptDialogs : public EngineFixture {};

TEST_F(EngineScriptDialogs, ALoopOfAlertsCanBeStoppedAndThePageGoesOn)
{
    HttpFixture http;
    // Ten alerts in a row, then a confirm and a prompt, whose answers the server is told.
    http.page("/loop.html", page("Loop", "<script>"
                                         "for (let i = 1; i <= 10; ++i) alert('alert ' + i);"
                                         "const c = confirm('sure?'); const p = prompt('name?', 'x');"
                                         "fetch('/after?c=' + c + '&p=' + p);"
                                         "</script>"));
    http.page("/after", "ok");
    EnginePrompts::ScriptDialogAnswer ok{true, {}, false};
    EnginePrompts::ScriptDialogAnswer stop{true, {}, true};
    // The first three are not offered the stop; taking it too early would do nothing.
    prompts.scriptAnswers = {ok, ok, {true, {}, true}, stop};

    WebEngineView& view = make();
    view.navigate(http.url("/loop.html").toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.hits("/after") == 1; }, kEngineWait));

    const QStringList expected{"alert|alert 1", "alert|alert 2", "alert|alert 3", "alert|alert 4|offer-stop"};
    EXPECT_EQ(prompts.scriptQuestions, expected);
    // After the stop: the confirm is no and the prompt cancelled, without a question.
    ASSERT_FALSE(http.requests().isEmpty());
    EXPECT_EQ(http.requests().last().target, "/after?c=false&p=null");

    // A new document may ask again.
    prompts.scriptAnswers = {EnginePrompts::ScriptDialogAnswer{true, "typed", false}};
    http.page("/ask.html", page("Ask", "<script>fetch('/after?p=' + prompt('again?', 'start'));</script>"));
    view.navigate(http.url("/ask.html").toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.hits("/after") == 2; }, kEngineWait));
    EXPECT_EQ(prompts.scriptQuestions.last(), "prompt|again?|start");
    EXPECT_EQ(http.requests().last().target, "/after?p=typed");
}
