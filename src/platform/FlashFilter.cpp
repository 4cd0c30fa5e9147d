#include "platform/FlashFilter.h"

namespace {
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
}  // namespace

bool IsFlashFileAddress(QByteArrayView address)
{
    const qsizetype size = address.size();
    for (qsizetype i = 0; i + 4 <= size; ++i) {
        if (address[i] != '.')
            continue;
        if (lowerAscii(address[i + 1]) != 's' || lowerAscii(address[i + 2]) != 'w' || lowerAscii(address[i + 3]) != 'f')
            continue;
        // The first occurrence decides: a letter after it ("x.swfz", "swfobject") is no Flash file.
        if (i + 4 == size)
            return true;
        const char next = lowerAscii(address[i + 4]);
        return next < 'a' || next > 'z';
    }
    return false;
}

void FlashFilter::RegisterFlashFilter()
{
    UnregisterFlashFilter();
    m_requests.addFilter(this);
}

bool FlashFilter::UnregisterFlashFilter()
{
    return m_requests.removeFilter(this);
}

bool FlashFilter::refuses(const WebRequest& request) const
{
    if (request.url.scheme() != QLatin1String("http"))
        return false;
    return IsFlashFileAddress(request.url.toEncoded());
}
