// Script dialogs over the page's own channel with the real engine: the answers reach the page,
// the page's own changes neither break the channel nor see its secret, and nothing but the
// page's own script, from the page's origin, can ask through it.
#include "support/EngineFixture.h"
#include "support/HttpFixture.h"

#include "platform/ScriptDialogChannel.h"

#include <QRegularExpression>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

QString html(const QString& body)
{
    return "<html><head><title>Asking</title></head><body>" + body + "</body></html>";
}

// The number and the secret the view's documents ask with.
std::pair<QString, QString> credentialsOf(WebEngineView& view)
{
    const QList<QWebEngineScript> scripts = view.page()->scripts().find("orvex-script-dialogs");
    if (scripts.size() != 1)
        return {};
    const QRegularExpressionMatch match =
        QRegularExpression("p=(\\d+)&t=([0-9a-f]+)").match(scripts.first().sourceCode());
    return {match.captured(1), match.captured(2)};
}

// A synchronous request to the channel from a script: "refused", or "ok:" and the answer.
QString probe(const QString& number, const QString& secret)
{
    return QStringLiteral("(function () { try { const r = new XMLHttpRequest();"
                          "r.open('GET', '%1:ask?p=%2&t=%3&k=a&m=probe', false); r.send();"
                          "return r.status === 200 ? 'ok:' + r.responseText : 'refused'; }"
                          "catch (e) { return 'refused'; } })()")
        .arg(QLatin1String(ScriptDialogChannel::kWebScheme), number, secret);
}

}  // namespace

class ScriptDialogChannelPages : public EngineFixture {};

TEST_F(ScriptDialogChannelPages, AnswersReachThePageWithoutTheEnginesWaitingCallback)
{
    HttpFixture http;
    http.page("/ask.html", html("<script>"
                                "const seen = [];"
                                "seen.push(String(alert('hello')));"
                                "seen.push(confirm('sure?'), confirm('really?'));"
                                "seen.push(prompt('name?', 'start'), prompt('again?'), prompt());"
                                "fetch('/after?' + encodeURIComponent(JSON.stringify(seen)));"
                                "</script>"));
    http.page("/after", "ok");
    using Answer = EnginePrompts::ScriptDialogAnswer;
    prompts.scriptAnswers = {Answer{true, {}, false}, Answer{true, {}, false}, Answer{false, {}, false},
                             Answer{true, QString::fromUtf8("Zoë ✓ & =?"), false}, Answer{false, "ignored", false},
                             Answer{true, "", false}};
    WebEngineView& view = make();
    view.navigate(http.url("/ask.html").toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.hits("/after") == 1; }, kEngineWait));

    EXPECT_EQ(prompts.scriptQuestions,
              (QStringList{"alert|hello", "confirm|sure?", "confirm|really?", "prompt|name?|start|offer-stop",
                           "prompt|again?||offer-stop", "prompt|||offer-stop"}));
    EXPECT_EQ(prompts.scriptDialogsOpened, 6);
    const QString reported = QUrl::fromPercentEncoding(http.requests().last().target.mid(QByteArray("/after?").size()));
    EXPECT_EQ(reported, QString::fromUtf8("[\"undefined\",true,false,\"Zoë ✓ & =?\",null,\"\"]"));
}

TEST_F(ScriptDialogChannelPages, APageChangingWhatTheChannelUsesNeitherBreaksItNorSeesItsSecret)
{
    HttpFixture http;
    // The page replaces what a script would use to ask, and alert() itself, before it asks.
    http.page("/hostile.html",
              html("<script>"
                   "const seen = []; const saved = window.alert;"
                   "const open = XMLHttpRequest.prototype.open;"
                   "XMLHttpRequest.prototype.open = function (m, u) { seen.push(String(u)); return open.apply(this, arguments); };"
                   "XMLHttpRequest.prototype.send = function () { seen.push('send'); };"
                   "window.encodeURIComponent = function (t) { seen.push(t); return t; };"
                   "Reflect.apply = function () { seen.push('apply'); };"
                   "String.prototype.slice = function () { seen.push('slice'); return 'changed'; };"
                   "Object.getOwnPropertyDescriptor = function () { seen.push('descriptor'); };"
                   "window.alert = function (m) { seen.push('own ' + m); };"
                   "alert('to the page');"
                   "saved('to the user');"
                   "const sure = confirm('sure?');"
                   "delete String.prototype.slice;"
                   "fetch('/after?' + sure + '&' + escape(JSON.stringify(seen)));"
                   "</script>"));
    http.page("/after", "ok");
    prompts.scriptAnswers = {EnginePrompts::ScriptDialogAnswer{true, {}, false},
                             EnginePrompts::ScriptDialogAnswer{true, {}, false}};
    WebEngineView& view = make();
    view.navigate(http.url("/hostile.html").toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.hits("/after") == 1; }, kEngineWait));

    EXPECT_EQ(prompts.scriptQuestions, (QStringList{"alert|to the user", "confirm|sure?"}));
    EXPECT_EQ(prompts.scriptDialogsOpened, 2);
    const QByteArray target = http.requests().last().target;
    EXPECT_TRUE(target.startsWith("/after?true&")) << target.constData();
    // The page saw its own alert, and nothing of the channel.
    EXPECT_EQ(QUrl::fromPercentEncoding(target.mid(QByteArray("/after?true&").size())), "[\"own to the page\"]");
    const QString secret = credentialsOf(view).second;
    ASSERT_FALSE(secret.isEmpty());
    for (const HttpFixture::Request& request : http.requests())
        EXPECT_FALSE(request.target.contains(secret.toLatin1()));
}

TEST_F(ScriptDialogChannelPages, OnlyThePagesOwnOriginWithItsSecretAsksThroughIt)
{
    HttpFixture http;
    HttpFixture other;  // another port: another origin
    http.page("/a.html", html("a"));
    other.page("/b.html", html("b"));
    // A frame of another origin inside the page, told the page's number and secret: it tries
    // the channel, then asks as a frame may, through the engine.
    other.page("/frame.html", html("<script>"
                                   "const q = new URLSearchParams(location.search);"
                                   "let said = 'refused';"
                                   "try { const r = new XMLHttpRequest();"
                                   "r.open('GET', 'orvex-dialog:ask?p=' + q.get('p') + '&t=' + q.get('t') + '&k=a&m=frame', false);"
                                   "r.send(); if (r.status === 200) said = 'ok'; } catch (e) {}"
                                   "fetch('/frame-said?' + said).then(() => alert('from the frame'));"
                                   "</script>"));
    other.page("/frame-said", "ok");
    WebEngineView& a = make();
    WebEngineView& b = make();
    ASSERT_TRUE(load(a, http.url("/a.html")));
    ASSERT_TRUE(load(b, other.url("/b.html")));
    const auto [number, secret] = credentialsOf(a);
    ASSERT_FALSE(number.isEmpty());
    ASSERT_NE(credentialsOf(b).first, number);
    QString wrong = secret;
    wrong[0] = wrong[0] == '0' ? '1' : '0';

    // Another page, with this page's number and secret, and this page with a wrong secret.
    EXPECT_EQ(evaluate(b, probe(number, secret)).toString(), "refused");
    EXPECT_EQ(evaluate(a, probe(number, wrong)).toString(), "refused");
    EXPECT_EQ(evaluate(a, probe(number, secret.left(10))).toString(), "refused");
    EXPECT_TRUE(prompts.scriptQuestions.isEmpty());

    // The frame of another origin is refused too; its own dialog comes the engine's way.
    evaluate(a, QStringLiteral("document.body.appendChild(Object.assign(document.createElement('iframe'), {src: '%1'})); 1")
                    .arg(other.url("/frame.html").toString() + "?p=" + number + "&t=" + secret));
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.scriptQuestions.size() == 1; }, kEngineWait));
    ASSERT_EQ(other.hits("/frame-said"), 1);
    EXPECT_EQ(other.requests().last().target, "/frame-said?refused");
    EXPECT_EQ(prompts.scriptQuestions, QStringList{"alert|from the frame"});
    EXPECT_EQ(prompts.scriptDialogsOpened, 0);

    // The channel is no document: neither a frame nor the page navigates to it.
    evaluate(a, QStringLiteral("document.body.appendChild(Object.assign(document.createElement('iframe'), "
                               "{src: 'orvex-dialog:ask?p=%1&t=%2&k=a&m=navigated'})); 1")
                    .arg(number, secret));
    a.navigate(QStringLiteral("orvex-dialog:ask?p=%1&t=%2&k=a&m=typed").arg(number, secret));
    // The page's own script asks; the refused ones would have come first.
    EXPECT_TRUE(evaluate(a, probe(number, secret)).toString().startsWith("ok:"));
    EXPECT_EQ(prompts.scriptQuestions, (QStringList{"alert|from the frame", "alert|probe"}));
    EXPECT_EQ(prompts.scriptDialogsOpened, 1);
}

TEST_F(ScriptDialogChannelPages, AFilePageAsksThroughItToo)
{
    const QString path = folder.root() + "/asking.html";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html("<script>document.title = prompt('from a file', 'x');</script>").toUtf8());
    file.close();
    prompts.scriptAnswers = {EnginePrompts::ScriptDialogAnswer{true, "answered", false}};
    WebEngineView& view = make();
    view.navigate(QUrl::fromLocalFile(path).toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.locationName() == "answered"; }, kEngineWait));
    EXPECT_EQ(prompts.scriptQuestions, QStringList{"prompt|from a file|x"});
    EXPECT_EQ(prompts.scriptDialogsOpened, 1);
}
