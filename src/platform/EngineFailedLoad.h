// A top-level load that ends on the engine's error page (unreachable, a server error without a
// page of its own, a refused certificate, the network while working offline): that page is
// replaced with the program's, the address stays.
#pragma once

class CertificateErrors;
class EngineProfile;
class QWebEngineLoadingInfo;
class QWebEnginePage;

class EngineFailedLoad {
public:
    static void showErrorPage(QWebEnginePage* page, const QWebEngineLoadingInfo& info, CertificateErrors& certificates,
                              const EngineProfile& profile);
};
