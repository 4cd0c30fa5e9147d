// The rules the request interceptors decide by: Flash files, the download-control mask, working
// offline, the user-agent token, and the list of filters the profile's interceptor asks.
#include "platform/DownloadControl.h"
#include "platform/FlashFilter.h"
#include "platform/OfflineFilter.h"
#include "platform/RequestInterceptor.h"
#include "platform/UserAgentToken.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {
using Info = QWebEngineUrlRequestInfo;

WebRequest request(const char* url, Info::ResourceType resource = Info::ResourceTypeSubResource)
{
    return {QUrl(QString::fromUtf8(url)), resource};
}

struct FlashCase {
    const char* url;
    bool refused;
};
void PrintTo(const FlashCase& c, std::ostream* os) { *os << c.url; }

class FlashAddresses : public ::testing::TestWithParam<FlashCase> {};

TEST_P(FlashAddresses, AreRefusedByTheFirstSwfAndWhatFollowsIt)
{
    RequestInterceptor requests;
    FlashFilter filter(requests);
    for (auto resource : {Info::ResourceTypeObject, Info::ResourceTypeMainFrame, Info::ResourceTypePluginResource})
        EXPECT_EQ(filter.refuses(request(GetParam().url, resource)), GetParam().refused) << resource;
}

INSTANTIATE_TEST_SUITE_P(
    Flash, FlashAddresses,
    ::testing::Values(
        FlashCase{"http://site.test/movie.swf", true}, FlashCase{"http://site.test/movie.SWF", true},
        FlashCase{"http://site.test/movie.swf?x=1", true}, FlashCase{"http://site.test/movie.swf#a", true},
        FlashCase{"http://site.test/a.swf/b", true}, FlashCase{"http://site.test/load?f=x.swf", true},
        FlashCase{"http://site.test/a.swf1", true}, FlashCase{"http://site.test/a.swf&b", true},
        FlashCase{"http://site.test/a.sWf.png", true}, FlashCase{"http://a.swf.site.test/", true},
        // No ".swf" at all, or a letter after the first one.
        FlashCase{"http://site.test/swfobject.js", false}, FlashCase{"http://site.test/x.swfz", false},
        FlashCase{"http://site.test/lib.swfobject.js?movie=a.swf", false},
        FlashCase{"http://site.test/movie.png", false}, FlashCase{"http://site.test/swf", false},
        // Only the http scheme is filtered.
        FlashCase{"https://site.test/movie.swf", false}, FlashCase{"file:///home/movie.swf", false},
        FlashCase{"data:application/x-shockwave-flash,.swf", false}));

TEST(FlashFilter, IsRegisteredOnceAndRemovedOnce)
{
    RequestInterceptor requests;
    FlashFilter filter(requests);
    const WebRequest movie = request("http://site.test/movie.swf");
    EXPECT_FALSE(filter.UnregisterFlashFilter());
    EXPECT_FALSE(requests.refuses(movie));

    filter.RegisterFlashFilter();
    filter.RegisterFlashFilter();
    EXPECT_TRUE(filter.registered());
    EXPECT_TRUE(requests.refuses(movie));
    EXPECT_FALSE(requests.refuses(request("http://site.test/movie.png")));
    // Registered twice, one removal ends it.
    EXPECT_TRUE(filter.UnregisterFlashFilter());
    EXPECT_FALSE(requests.refuses(movie));
    EXPECT_FALSE(filter.UnregisterFlashFilter());
}

TEST(FlashFilter, GoesFromTheInterceptorWithItself)
{
    RequestInterceptor requests;
    {
        FlashFilter filter(requests);
        filter.RegisterFlashFilter();
    }
    EXPECT_FALSE(requests.refuses(request("http://site.test/movie.swf")));
}

TEST(RequestInterceptor, AsksItsFiltersInTurnUntilOneRefuses)
{
    struct Counting : RequestFilter {
        bool refusing = false;
        mutable int asked = 0;
        bool refuses(const WebRequest&) const override
        {
            ++asked;
            return refusing;
        }
    };
    RequestInterceptor requests;
    Counting first, second, third;
    second.refusing = true;
    requests.addFilter(&first);
    requests.addFilter(&second);
    requests.addFilter(&third);
    requests.addFilter(&first);  // listed once
    EXPECT_TRUE(requests.refuses(request("http://site.test/")));
    EXPECT_EQ(first.asked, 1);
    EXPECT_EQ(second.asked, 1);
    EXPECT_EQ(third.asked, 0);

    EXPECT_TRUE(requests.removeFilter(&second));
    EXPECT_FALSE(requests.removeFilter(&second));
    EXPECT_FALSE(requests.refuses(request("http://site.test/")));
    EXPECT_EQ(first.asked, 2);
    EXPECT_EQ(third.asked, 1);
}

struct OfflineCase {
    const char* url;
    bool refused;
};
void PrintTo(const OfflineCase& c, std::ostream* os) { *os << c.url; }

class OfflineRequests : public ::testing::TestWithParam<OfflineCase> {};

TEST_P(OfflineRequests, GoToTheNetworkOnlyOnline)
{
    OfflineFilter filter;
    EXPECT_EQ(filter.refuses(request(GetParam().url, Info::ResourceTypeMainFrame)), GetParam().refused);
}

INSTANTIATE_TEST_SUITE_P(
    Offline, OfflineRequests,
    ::testing::Values(OfflineCase{"http://127.0.0.1:8080/", true}, OfflineCase{"https://site.test/a", true},
                      OfflineCase{"HTTP://SITE.TEST/", true}, OfflineCase{"ws://site.test/socket", true},
                      OfflineCase{"wss://site.test/socket", true}, OfflineCase{"ftp://site.test/file", true},
                      OfflineCase{"file:///home/page.html", false}, OfflineCase{"data:text/html,hi", false},
                      OfflineCase{"about:blank", false}, OfflineCase{"qrc:/page.html", false}));

// What the mask refuses, by switch: the flags of one switch off at a time, against each kind of
// request a page makes.
struct MaskCase {
    const char* name;
    int mask;
    const char* url;
    Info::ResourceType resource;
    bool refused;
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class DownloadControlRule : public ::testing::TestWithParam<MaskCase> {};

TEST_P(DownloadControlRule, RefusesWhatASwitchTurnedOff)
{
    const MaskCase& c = GetParam();
    EXPECT_EQ(RefusedByDownloadControl(c.mask, request(c.url, c.resource)), c.refused);
}

constexpr int kAllOn = DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS;
constexpr int kAllOff = DLCTL_NO_SCRIPTS | DLCTL_NO_JAVA | DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS | DLCTL_SILENT;

INSTANTIATE_TEST_SUITE_P(
    Mask, DownloadControlRule,
    ::testing::Values(
        // With every switch on nothing is refused.
        MaskCase{"OnImage", kAllOn, "http://s.test/a.png", Info::ResourceTypeImage, false},
        MaskCase{"OnVideo", kAllOn, "http://s.test/a.webm", Info::ResourceTypeMedia, false},
        MaskCase{"OnSound", kAllOn, "http://s.test/a.mp3", Info::ResourceTypeMedia, false},
        MaskCase{"OnScript", kAllOn, "http://s.test/a.js", Info::ResourceTypeScript, false},
        MaskCase{"OnObject", kAllOn, "http://s.test/a.bin", Info::ResourceTypeObject, false},
        MaskCase{"OnApplet", kAllOn, "http://s.test/a.jar", Info::ResourceTypeObject, false},
        // Pictures off: images, nothing else.
        MaskCase{"NoPicturesImage", kAllOn & ~DLCTL_DLIMAGES, "http://s.test/a.png", Info::ResourceTypeImage, true},
        MaskCase{"NoPicturesCss", kAllOn & ~DLCTL_DLIMAGES, "http://s.test/a.css", Info::ResourceTypeStylesheet, false},
        MaskCase{"NoPicturesFavicon", kAllOn & ~DLCTL_DLIMAGES, "http://s.test/favicon.ico", Info::ResourceTypeFavicon, false},
        MaskCase{"NoPicturesPage", kAllOn & ~DLCTL_DLIMAGES, "http://s.test/a.png", Info::ResourceTypeMainFrame, false},
        // Videos off: media that are not sounds.
        MaskCase{"NoVideosVideo", kAllOn & ~DLCTL_VIDEOS, "http://s.test/clip.webm", Info::ResourceTypeMedia, true},
        MaskCase{"NoVideosStream", kAllOn & ~DLCTL_VIDEOS, "http://s.test/stream?id=3", Info::ResourceTypeMedia, true},
        MaskCase{"NoVideosSound", kAllOn & ~DLCTL_VIDEOS, "http://s.test/tune.MP3", Info::ResourceTypeMedia, false},
        // Sounds off: media that are sounds, by their file type.
        MaskCase{"NoSoundsSound", kAllOn & ~DLCTL_BGSOUNDS, "http://s.test/tune.mp3?x=.webm", Info::ResourceTypeMedia, true},
        MaskCase{"NoSoundsWave", kAllOn & ~DLCTL_BGSOUNDS, "http://s.test/a/b.wav", Info::ResourceTypeMedia, true},
        MaskCase{"NoSoundsVideo", kAllOn & ~DLCTL_BGSOUNDS, "http://s.test/clip.mp4", Info::ResourceTypeMedia, false},
        MaskCase{"NoSoundsFolder", kAllOn & ~DLCTL_BGSOUNDS, "http://s.test/a.mp3/clip", Info::ResourceTypeMedia, false},
        // Scripts off: scripts and workers; the page and its data still load.
        MaskCase{"NoScriptsScript", kAllOn | DLCTL_NO_SCRIPTS, "http://s.test/a.js", Info::ResourceTypeScript, true},
        MaskCase{"NoScriptsWorker", kAllOn | DLCTL_NO_SCRIPTS, "http://s.test/w.js", Info::ResourceTypeWorker, true},
        MaskCase{"NoScriptsServiceWorker", kAllOn | DLCTL_NO_SCRIPTS, "http://s.test/w.js", Info::ResourceTypeServiceWorker, true},
        MaskCase{"NoScriptsXhr", kAllOn | DLCTL_NO_SCRIPTS, "http://s.test/data", Info::ResourceTypeXhr, false},
        MaskCase{"NoScriptsImage", kAllOn | DLCTL_NO_SCRIPTS, "http://s.test/a.png", Info::ResourceTypeImage, false},
        // ActiveX off: <object> and <embed> and what plug-ins ask for, by either of its flags.
        MaskCase{"NoActiveXObject", kAllOn | DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS | DLCTL_SILENT,
                 "http://s.test/a.bin", Info::ResourceTypeObject, true},
        MaskCase{"NoRunActiveXPlugin", kAllOn | DLCTL_NO_RUNACTIVEXCTLS, "http://s.test/a", Info::ResourceTypePluginResource, true},
        MaskCase{"NoDownloadActiveXObject", kAllOn | DLCTL_NO_DLACTIVEXCTLS, "http://s.test/a", Info::ResourceTypeObject, true},
        MaskCase{"SilentAloneObject", kAllOn | DLCTL_SILENT, "http://s.test/a", Info::ResourceTypeObject, false},
        MaskCase{"NoActiveXFrame", kAllOn | DLCTL_NO_RUNACTIVEXCTLS, "http://s.test/f.html", Info::ResourceTypeSubFrame, false},
        // Java off: applet files, wherever the page asks for them, but not as a page of their own.
        MaskCase{"NoJavaJar", kAllOn | DLCTL_NO_JAVA, "http://s.test/applet.jar", Info::ResourceTypeObject, true},
        MaskCase{"NoJavaClass", kAllOn | DLCTL_NO_JAVA, "http://s.test/Main.CLASS", Info::ResourceTypeSubResource, true},
        MaskCase{"NoJavaJnlp", kAllOn | DLCTL_NO_JAVA, "http://s.test/start.jnlp", Info::ResourceTypeSubFrame, true},
        MaskCase{"NoJavaDownload", kAllOn | DLCTL_NO_JAVA, "http://s.test/tool.jar", Info::ResourceTypeMainFrame, false},
        MaskCase{"NoJavaScript", kAllOn | DLCTL_NO_JAVA, "http://s.test/jar.js", Info::ResourceTypeScript, false},
        // Every switch off still loads the page, its styles and its frames.
        MaskCase{"AllOffPage", kAllOff, "http://s.test/", Info::ResourceTypeMainFrame, false},
        MaskCase{"AllOffStyle", kAllOff, "http://s.test/a.css", Info::ResourceTypeStylesheet, false},
        MaskCase{"AllOffFrame", kAllOff, "http://s.test/f.html", Info::ResourceTypeSubFrame, false},
        MaskCase{"AllOffImage", kAllOff, "http://s.test/a.gif", Info::ResourceTypeImage, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct AgentCase {
    const char* agent;
    const char* token;
    const char* expected;
};
void PrintTo(const AgentCase& c, std::ostream* os) { *os << c.agent << " + " << c.token; }

class UserAgent : public ::testing::TestWithParam<AgentCase> {};

TEST_P(UserAgent, TakesTheTokenOnceAfterThePlatform)
{
    const AgentCase& c = GetParam();
    const QString once = WithUserAgentToken(QString::fromUtf8(c.agent), QString::fromUtf8(c.token));
    EXPECT_EQ(once.toStdString(), c.expected);
    EXPECT_EQ(WithUserAgentToken(once, QString::fromUtf8(c.token)), once);
}

INSTANTIATE_TEST_SUITE_P(
    Token, UserAgent,
    ::testing::Values(
        AgentCase{"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/102.0 Safari/537.36",
                  kUserAgentToken,
                  "Mozilla/5.0 (X11; Linux x86_64; Orvex Browser [orvex-browser.org]) AppleWebKit/537.36 "
                  "(KHTML, like Gecko) Chrome/102.0 Safari/537.36"},
        AgentCase{"Engine/1.0", "Orvex Browser [x.test]", "Engine/1.0 (Orvex Browser [x.test])"},
        AgentCase{"Engine/1.0 ()", "Orvex Browser [x.test]", "Engine/1.0 (Orvex Browser [x.test])"},
        AgentCase{"", "Orvex Browser [x.test]", "(Orvex Browser [x.test])"},
        // A token never ends the comment or the header line.
        AgentCase{"A/1 (X11)", "Bad)\r\nX-Injected: 1 (", "A/1 (X11; BadX-Injected: 1)"},
        AgentCase{"A/1 (X11)", "\r\n", "A/1 (X11)"}));

}  // namespace
