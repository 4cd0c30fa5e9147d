// Where an address goes: into the page, or, for a scheme the engine does not show (mailto:, ...),
// to another program once the user agrees; and the navigations the page never loads.
#pragma once

#include <QUrl>
#include <optional>

class CertificateErrors;
class EngineQuestions;

class EngineLinkRouting {
public:
    // The address a typed or given text loads, or nothing for a link another program opens.
    static std::optional<QUrl> engineUrl(const QString& trimmed);
    // Hands a link for another program to the questions, from the event loop.
    static void openWithSystem(EngineQuestions* questions, const QUrl& link);
    // False for a navigation that must not load in the page: the certificate page's link, a
    // link for another program (handed on), the script dialogs' channel.
    static bool mayLoad(const QUrl& url, CertificateErrors& certificates, EngineQuestions* questions);
};
