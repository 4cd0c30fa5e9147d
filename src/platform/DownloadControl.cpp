#include "platform/DownloadControl.h"

#include <QByteArray>
#include <QSet>
#include <QWebEnginePage>

namespace {
using Info = QWebEngineUrlRequestInfo;

// The file type of a path's last segment, lower-cased, without the dot; empty when it has none.
QByteArray fileTypeOf(QByteArrayView path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArrayView name = path.sliced(slash + 1);
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0)
        return {};
    return name.sliced(dot + 1).toByteArray().toLower();
}

bool isScript(Info::ResourceType resource)
{
    return resource == Info::ResourceTypeScript || resource == Info::ResourceTypeWorker
        || resource == Info::ResourceTypeSharedWorker || resource == Info::ResourceTypeServiceWorker;
}

bool isPlugin(Info::ResourceType resource)
{
    return resource == Info::ResourceTypeObject || resource == Info::ResourceTypePluginResource;
}
}  // namespace

bool IsSoundFile(QByteArrayView path)
{
    static const QSet<QByteArray> sounds{"mp3", "wav", "wave", "ogg", "oga", "opus", "m4a", "aac", "flac",
                                         "weba", "mid",  "midi", "wma", "aif", "aiff", "au",  "snd"};
    return sounds.contains(fileTypeOf(path));
}

bool IsJavaFile(QByteArrayView path)
{
    static const QSet<QByteArray> java{"class", "jar", "jnlp"};
    return java.contains(fileTypeOf(path));
}

bool RefusedByDownloadControl(int mask, const WebRequest& request)
{
    const Info::ResourceType resource = request.resource;
    if (resource == Info::ResourceTypeMainFrame)
        return false;
    switch (resource) {
    case Info::ResourceTypeImage:
        if (!(mask & DLCTL_DLIMAGES))
            return true;
        break;
    case Info::ResourceTypeMedia: {
        const bool sound = IsSoundFile(request.url.path(QUrl::FullyEncoded).toLatin1());
        if (!(mask & (sound ? DLCTL_BGSOUNDS : DLCTL_VIDEOS)))
            return true;
        break;
    }
    default:
        break;
    }
    if ((mask & DLCTL_NO_SCRIPTS) && isScript(resource))
        return true;
    if ((mask & (DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS)) && isPlugin(resource))
        return true;
    if ((mask & DLCTL_NO_JAVA) && IsJavaFile(request.url.path(QUrl::FullyEncoded).toLatin1()))
        return true;
    return false;
}

bool DownloadControlRefusesNothing(int mask)
{
    const int everything = DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS;
    const int refusals = DLCTL_NO_SCRIPTS | DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS | DLCTL_NO_JAVA;
    return (mask & everything) == everything && (mask & refusals) == 0;
}

void PageRequestFilter::setMask(int mask)
{
    m_mask = mask;
    if (auto* page = qobject_cast<QWebEnginePage*>(parent()))
        page->setUrlRequestInterceptor(DownloadControlRefusesNothing(mask) ? nullptr : this);
}

void PageRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (RefusedByDownloadControl(m_mask, WebRequest::of(info)))
        info.block(true);
}
