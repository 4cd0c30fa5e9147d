// The Flash filter: while the user forbids Flash animations, no page of the program downloads a
// Flash file over http. It is one filter of the profile-wide request interceptor, listed while
// it is registered; pages that already exist are covered at once, from their next request on.
#pragma once

#include "platform/RequestInterceptor.h"

#include <QByteArrayView>

// Whether an address names a Flash file: the first ".swf" in it (ASCII letters compared without
// case, anywhere in the address) is not followed by a letter "a" to "z". Only that first
// occurrence counts: "lib.swfobject.js?movie=a.swf" is not one.
bool IsFlashFileAddress(QByteArrayView address);

class FlashFilter : public RequestFilter {
public:
    explicit FlashFilter(RequestInterceptor& requests) : m_requests(requests) {}
    ~FlashFilter() override { UnregisterFlashFilter(); }
    FlashFilter(const FlashFilter&) = delete;
    FlashFilter& operator=(const FlashFilter&) = delete;

    // Makes the filter active; registering again leaves exactly one registration.
    void RegisterFlashFilter();
    // Makes it inactive; true when it was registered.
    bool UnregisterFlashFilter();
    bool registered() const { return m_requests.hasFilter(this); }

    // Refuses http requests for Flash files; other schemes, https among them, pass.
    bool refuses(const WebRequest& request) const override;

private:
    RequestInterceptor& m_requests;
};
