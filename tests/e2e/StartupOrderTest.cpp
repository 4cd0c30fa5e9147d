// What the first requests of a start carry, with the real program on the offscreen platform and
// servers on loopback only. A made-up host name is mapped to 127.0.0.2 for the engine: a server
// there sees whatever connects directly, and the proxy on 127.0.0.1 sees what goes through it.
// Each start form runs ten times, each start in a fresh home, so that what a start does by chance
// shows; a start counts as done once the page it opened has loaded, its start-up has completed
// and a later page has reached the server, so that a second request of the first page (a reload)
// would have arrived before.
#include "support/FileBytes.h"
#include "support/HttpFixture.h"
#include "support/ProgramRun.h"
#include "support/QtPrinters.h"
#include "support/Waits.h"

#include "platform/FileRegistry.h"
#include "platform/Registry.h"
#include "platform/UserAgentToken.h"

#include <QDir>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {
constexpr int kStarts = 10;
constexpr const char* kHost = "orvex-start.invalid";

QByteArray BaseSettings()
{
    return "[Orvex Browser Settings]\r\nCheckDefault=no\r\nShowTips=no\r\nTipVersion=2.0\r\nShowSplash=no\r\n"
           "ActionWhenExit=2\r\nProperlyClosed=yes\r\n";
}

QByteArray Page(const QByteArray& title, const QByteArray& body = {})
{
    return "<html><head><title>" + title + "</title></head><body>" + title + body + "</body></html>";
}

// One start: its settings lines, its command line, the saved pages and the engine's start page.
struct StartForm {
    QByteArray settings;
    QStringList arguments;
    QStringList savedPages;  // "pages.dat", one a line
    QString homePage;        // the engine's start page, when StartsWithHomePage is on
};

// Runs the start in a fresh home until its first page has loaded and its start-up completed,
// then sends the page to `later` and waits until `arrived` says the server has it.
::testing::AssertionResult RunStart(const StartForm& form, const QProcessEnvironment& env, const QString& later,
                                    const std::function<bool()>& arrived)
{
    ProgramHome home;
    QDir().mkpath(home.profileFolder());
    WriteFileBytes(home.settingsFile(), BaseSettings() + form.settings + "\r\n");
    if (!form.savedPages.isEmpty())
        WriteFileBytes(home.profileFolder() + "pages.dat", form.savedPages.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    if (!form.homePage.isEmpty()) {
        FileRegistry registry(home.registryFile());
        if (!registry.writeString(RegistryKey::EngineMain, RegistryKey::StartPageValue, form.homePage))
            return ::testing::AssertionFailure() << "the start page was not stored";
    }
    ProgramRun run(home, InstanceHostBinary(), form.arguments, env);
    if (!QTest::qWaitFor([&] { return run.lines().contains("LOADED:1") && run.lines().contains("READY"); }, kWait))
        return ::testing::AssertionFailure() << "the start did not load its page: " << run.lines().join(' ').toStdString();
    run.send("NAVIGATE " + later.toUtf8());
    if (!QTest::qWaitFor(arrived, kWait))
        return ::testing::AssertionFailure() << "the later page did not arrive";
    run.killHard();
    return ::testing::AssertionSuccess();
}

// The requests for `path` (a path, or a whole address as a proxy is asked), each with its user agent.
QList<QByteArray> AgentsOf(const HttpFixture& server, const QString& path)
{
    QList<QByteArray> agents;
    for (const HttpFixture::Request& request : server.requests())
        if (request.path == path.toUtf8())
            agents << request.header("User-Agent");
    return agents;
}

::testing::AssertionResult AskedOnceWithTheToken(const HttpFixture& server, const QString& path)
{
    const QList<QByteArray> agents = AgentsOf(server, path);
    if (agents.size() != 1)
        return ::testing::AssertionFailure() << path.toStdString() << " was asked for " << agents.size() << " times";
    if (!agents.first().contains(kUserAgentToken))
        return ::testing::AssertionFailure() << path.toStdString() << " was asked with " << agents.first().toStdString();
    return ::testing::AssertionSuccess();
}

// An Internet shortcut to the address, with a space in its name as the desktop's often have.
QString WriteShortcut(const QTemporaryDir& folder, const QString& address)
{
    const QString path = folder.filePath("start page.url");
    WriteFileBytes(path, "[InternetShortcut]\r\nURL=" + address.toUtf8() + "\r\n");
    return path;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// A stored proxy: every start-up page goes through it, none connects directly.

class StartupThroughProxy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(direct.isListening()) << "127.0.0.2 is not available";
        for (const char* path : {"/command.html", "/saved0.html", "/saved1.html", "/home.html", "/later.html"}) {
            direct.page(QString::fromLatin1(path), "<html><head><title>Direct</title></head></html>");
            proxy.page(address(path), QString::fromUtf8(Page("Relayed")));
        }
        env.insert("QTWEBENGINE_CHROMIUM_FLAGS",
                   QStringLiteral("--host-resolver-rules=\"MAP %1 127.0.0.2\"").arg(QString::fromLatin1(kHost)));
    }
    QString address(const char* path) const
    {
        return QStringLiteral("http://%1:%2%3").arg(QString::fromLatin1(kHost)).arg(direct.port()).arg(QString::fromLatin1(path));
    }
    QByteArray proxySetting() const { return "Proxy=127.0.0.1:" + QByteArray::number(proxy.port()) + "\r\n"; }

    // The server on 127.0.0.2 listens on the port the made-up addresses name.
    HttpFixture direct{QHostAddress(QStringLiteral("127.0.0.2")), 0};
    HttpFixture proxy;
    QProcessEnvironment env;
};

TEST_F(StartupThroughProxy, WithoutAProxyTheMadeUpHostReachesTheServerOn127002)
{
    // What the other tests see nothing of: a start that connects directly shows there.
    const StartForm form{"StartsWithHomePage=no\r\n", {address("/command.html")}, {}, {}};
    ASSERT_TRUE(RunStart(form, env, address("/later.html"), [&] { return direct.hits("/later.html") > 0; }));
    EXPECT_EQ(direct.hits("/command.html"), 1);
    EXPECT_TRUE(proxy.requests().isEmpty());
}

// The start forms, each a test of its own: ten starts of one form take a while on a slow machine.
enum class ProxiedForm { CommandLine, SavedPages, HomePage };
std::string ProxiedFormName(ProxiedForm form)
{
    const char* names[] = {"CommandLine", "SavedPages", "HomePage"};
    return names[int(form)];
}

class StartupThroughProxyForms : public StartupThroughProxy, public ::testing::WithParamInterface<ProxiedForm> {};

TEST_P(StartupThroughProxyForms, EveryStartAsksThroughTheStoredProxyOnlyAndOnce)
{
    const QByteArray proxied = proxySetting();
    StartForm form{"StartsWithHomePage=no\r\n" + proxied, {}, {}, {}};
    QString first;
    switch (GetParam()) {
    case ProxiedForm::CommandLine:
        first = address("/command.html");
        form.arguments = {first};
        break;
    case ProxiedForm::SavedPages:
        first = address("/saved0.html");
        form.savedPages = {first, address("/saved1.html")};
        break;
    case ProxiedForm::HomePage:
        form.settings = "StartsWithHomePage=yes\r\n" + proxied;
        first = address("/home.html");
        form.homePage = first;
        break;
    }
    const QString later = address("/later.html");
    for (int start = 0; start < kStarts; ++start) {
        SCOPED_TRACE(::testing::Message() << "start " << start);
        proxy.clearLog();
        ASSERT_TRUE(RunStart(form, env, later, [&] { return !AgentsOf(proxy, later).isEmpty(); }));
        EXPECT_TRUE(direct.requests().isEmpty()) << direct.requestedPaths().join(' ').toStdString();
        EXPECT_TRUE(AskedOnceWithTheToken(proxy, first));
        // The saved page behind the active one waits until it is shown.
        EXPECT_TRUE(AgentsOf(proxy, address("/saved1.html")).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, StartupThroughProxyForms,
                         ::testing::Values(ProxiedForm::CommandLine, ProxiedForm::SavedPages, ProxiedForm::HomePage),
                         [](const ::testing::TestParamInfo<ProxiedForm>& info) { return ProxiedFormName(info.param); });

// ---------------------------------------------------------------------------------------------
// Without a proxy: each start-up page is asked for once, with the program's token, whatever the
// switches and wherever the page comes from.

class StartupRequests : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The picture shows whether the switches were in force for the page's first request.
        server.page("/first.html", QString::fromUtf8(Page("First", "<img src=\"/picture.png\">")));
        server.page("/second.html", QString::fromUtf8(Page("Second")));
        server.page("/later.html", QString::fromUtf8(Page("Later")));
        server.route("/picture.png", HttpFixture::Response{200, {{"Content-Type", "image/png"}}, QByteArray(64, 'x')});
    }
    QString url(const char* path) const { return server.url(QString::fromLatin1(path)).toString(); }

    HttpFixture server;
    QTemporaryDir shortcuts;

};

enum class RequestForm { PicturesOff, FlashForbidden, RestoredActivePage, InternetShortcut };
std::string RequestFormName(RequestForm form)
{
    const char* names[] = {"PicturesOff", "FlashForbidden", "RestoredActivePage", "InternetShortcut"};
    return names[int(form)];
}

class StartupRequestForms : public StartupRequests, public ::testing::WithParamInterface<RequestForm> {};

TEST_P(StartupRequestForms, EachStartPageIsAskedForOnceWithTheProgramsToken)
{
    StartForm form{"StartsWithHomePage=no\r\n", {url("/first.html")}, {}, {}};
    switch (GetParam()) {
    case RequestForm::PicturesOff:
        form.settings += "ShowPictures=no\r\n";
        break;
    case RequestForm::FlashForbidden:
        form.settings += "AllowFlash=no\r\n";
        break;
    case RequestForm::RestoredActivePage:
        form.arguments.clear();
        form.savedPages = {url("/first.html"), url("/second.html")};
        break;
    case RequestForm::InternetShortcut:
        form.arguments = {WriteShortcut(shortcuts, url("/first.html"))};
        break;
    }
    const bool picturesOff = GetParam() == RequestForm::PicturesOff;
    for (int start = 0; start < kStarts; ++start) {
        SCOPED_TRACE(::testing::Message() << "start " << start);
        server.clearLog();
        ASSERT_TRUE(RunStart(form, {}, url("/later.html"), [&] { return server.hits("/later.html") > 0; }));
        EXPECT_TRUE(AskedOnceWithTheToken(server, "/first.html"));
        EXPECT_EQ(server.hits("/second.html"), 0);
        EXPECT_EQ(server.hits("/picture.png"), picturesOff ? 0 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, StartupRequestForms,
                         ::testing::Values(RequestForm::PicturesOff, RequestForm::FlashForbidden,
                                           RequestForm::RestoredActivePage, RequestForm::InternetShortcut),
                         [](const ::testing::TestParamInfo<RequestForm>& info) { return RequestFormName(info.param); });

// ---------------------------------------------------------------------------------------------
// WebRTC with a proxy: no candidate of its own, no packet to the STUN server.

namespace {
// Answers STUN binding requests with the sender's address, and counts them.
class StunServer : public QObject {
public:
    StunServer()
    {
        m_socket.bind(QHostAddress::LocalHost, 0);
        connect(&m_socket, &QUdpSocket::readyRead, this, [this] {
            while (m_socket.hasPendingDatagrams()) {
                const QNetworkDatagram request = m_socket.receiveDatagram();
                const QByteArray data = request.data();
                ++m_requests;
                if (data.size() < 20 || quint8(data[0]) != 0x00 || quint8(data[1]) != 0x01)
                    continue;
                QByteArray response(32, '\0');
                response[0] = 0x01;
                response[1] = 0x01;
                qToBigEndian<quint16>(12, response.data() + 2);
                response.replace(4, 16, data.mid(4, 16));  // the magic cookie and the transaction
                qToBigEndian<quint16>(0x0020, response.data() + 20);  // XOR-MAPPED-ADDRESS
                qToBigEndian<quint16>(8, response.data() + 22);
                response[25] = 0x01;
                qToBigEndian<quint16>(quint16(request.senderPort() ^ 0x2112), response.data() + 26);
                qToBigEndian<quint32>(request.senderAddress().toIPv4Address() ^ 0x2112A442u, response.data() + 28);
                m_socket.writeDatagram(request.makeReply(response));
            }
        });
    }
    quint16 port() const { return m_socket.localPort(); }
    int requests() const { return m_requests; }

private:
    QUdpSocket m_socket;
    int m_requests = 0;
};
}  // namespace

class StartupWebRtc : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.page("/rtc.html", QStringLiteral(R"(<html><head><title>RTC</title></head><body><script>
const found = [];
let told = false;
function tell() {
  if (told) return;
  told = true;
  fetch('/candidates', {method: 'POST', body: JSON.stringify(found)});
}
const pc = new RTCPeerConnection({iceServers: [{urls: 'stun:127.0.0.1:%1'}]});
pc.createDataChannel('probe');
pc.onicecandidate = (e) => { if (e.candidate) found.push(e.candidate.candidate); else tell(); };
pc.createOffer().then((offer) => pc.setLocalDescription(offer));
setTimeout(tell, 20000);
</script></body></html>)").arg(stun.port()));
        server.page("/candidates", "ok");
    }
    // The candidates the page gathered in a start with these settings lines.
    QStringList gathered(const QByteArray& settings)
    {
        server.clearLog();
        ProgramHome home;
        QDir().mkpath(home.profileFolder());
        WriteFileBytes(home.settingsFile(), BaseSettings() + "StartsWithHomePage=no\r\n" + settings + "\r\n");
        ProgramRun run(home, InstanceHostBinary(), {server.url("/rtc.html").toString()});
        const bool told = QTest::qWaitFor([&] { return server.hits("/candidates") > 0; }, kWait + 20000);
        EXPECT_TRUE(told) << run.lines().join(' ').toStdString();
        QStringList candidates;
        for (const HttpFixture::Request& request : server.requests())
            if (request.path == "/candidates")
                for (const QJsonValue& value : QJsonDocument::fromJson(request.body).array())
                    candidates << value.toString();
        return candidates;
    }

    StunServer stun;
    HttpFixture server;
    HttpFixture proxy;
};

TEST_F(StartupWebRtc, WithAProxyThePageGathersNoCandidateOfItsOwn)
{
    // Without a proxy the page gathers this machine's candidates: the page works here.
    const QStringList direct = gathered({});
    EXPECT_FALSE(direct.isEmpty() && stun.requests() == 0);

    const int stunBefore = stun.requests();
    const QStringList proxied = gathered("Proxy=127.0.0.1:" + QByteArray::number(proxy.port()) + "\r\n");
    for (const QString& candidate : proxied)
        for (const char* kind : {" typ host", " typ srflx", " typ prflx"})
            EXPECT_FALSE(candidate.contains(QLatin1String(kind))) << candidate.toStdString();
    EXPECT_EQ(stun.requests(), stunBefore);
}
