// The download-control mask a page's engine is given, made of the published DLCTL_* flags, and
// what it refuses on this engine. Pictures, videos, sounds, scripts, plug-ins and Java files are
// refused as requests by a per-page interceptor; the page's own settings and its sound follow the
// mask as well (WebEngineView::setDownloadControl).
#pragma once

#include "platform/RequestInterceptor.h"

#include <QByteArrayView>
#include <QWebEngineUrlRequestInterceptor>

inline constexpr int DLCTL_DLIMAGES = 0x10;
inline constexpr int DLCTL_VIDEOS = 0x20;
inline constexpr int DLCTL_BGSOUNDS = 0x40;
inline constexpr int DLCTL_NO_SCRIPTS = 0x80;
inline constexpr int DLCTL_NO_JAVA = 0x100;
inline constexpr int DLCTL_NO_RUNACTIVEXCTLS = 0x200;
inline constexpr int DLCTL_NO_DLACTIVEXCTLS = 0x400;
inline constexpr int DLCTL_SILENT = 0x40000000;

// What a media request fetches, told by the file type of its path: sounds (".mp3", ".wav",
// ".ogg", ...) or, for any other media, videos.
bool IsSoundFile(QByteArrayView path);
// Java applet files (".class", ".jar", ".jnlp").
bool IsJavaFile(QByteArrayView path);

// Whether a page with this mask refuses the request:
// - pictures off: images;
// - videos off: media that are not sounds; sounds off: media that are sounds;
// - scripts off: external scripts and the scripts of workers;
// - ActiveX off (either of its flags): the requests of <object> and <embed> and of plug-ins;
// - Java off: Java applet files, except a page of its own (a download the user opens).
// The page itself (the main frame) is never refused by the mask.
bool RefusedByDownloadControl(int mask, const WebRequest& request);
// Whether a page with this mask takes every request.
bool DownloadControlRefusesNothing(int mask);

// The interceptor of one page: refuses what the page's mask refuses, nothing else.
class PageRequestFilter : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // The filter is the page's interceptor only while its mask refuses something: a page that
    // takes everything never waits for the user-interface thread for its requests.
    void setMask(int mask);
    int mask() const { return m_mask; }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    // Everything is downloaded until the page gets its mask.
    int m_mask = DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS;
};
