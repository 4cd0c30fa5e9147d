// The engine's questions answered from a script: each question takes the next answer of its
// kind, and the safe answer once the script is used up (cancel, deny, refuse, no). Every question
// is recorded as a line; a sign-in records the site and realm, never what it answered.
#pragma once

#include "platform/EnginePrompts.h"

#include <QStringList>
#include <deque>
#include <functional>

class ScriptedEnginePrompts : public EnginePrompts {
public:
    std::deque<std::optional<SignIn>> signIns;
    std::deque<bool> certificateAnswers;
    std::deque<bool> permissionAnswers;
    std::deque<SchemeAnswer> schemeAnswers;
    // Paths to save to; once used up, the suggestion when acceptSuggestion is set, else cancel.
    std::deque<QString> savePaths;
    bool acceptSuggestion = false;
    std::deque<bool> replaceAnswers;
    std::deque<bool> cancelDownloadsAnswers;
    // A script dialog's answers; once used up, cancel (an alert is closed). When set, onScriptDialog
    // answers instead, while the question is open (it may run the event loop).
    std::deque<ScriptDialogAnswer> scriptAnswers;
    std::function<ScriptDialogAnswer(QWidget*, const ScriptDialogRequest&)> onScriptDialog;

    // "site|realm|proxy" or "site|realm|page", and "|unencrypted" when it is not secure.
    QStringList signInQuestions;
    QStringList certificateQuestions;  // "host|problem"
    QStringList permissionQuestions;   // "site|what"
    QStringList schemeQuestions;       // the address, and "|always" when always was offered
    QStringList saveQuestions;         // the suggested paths
    QStringList replaceQuestions;
    QList<int> cancelDownloadsQuestions;
    QStringList propertiesShown;       // "title|address|bytes"
    // "alert|message", "confirm|message" or "prompt|message|default", and "|offer-stop" when
    // the dialog offered to stop the page's dialogs.
    QStringList scriptQuestions;

    std::optional<SignIn> askSignIn(QWidget*, const SignInRequest& request) override
    {
        signInQuestions << request.site + '|' + request.realm + (request.proxy ? "|proxy" : "|page")
                               + (request.secure ? "" : "|unencrypted");
        return next(signIns, std::optional<SignIn>());
    }
    bool askCertificateException(QWidget*, const QString& host, const QString& problem) override
    {
        certificateQuestions << host + '|' + problem;
        return next(certificateAnswers, false);
    }
    bool askPermission(QWidget*, const QString& site, SitePermission permission) override
    {
        permissionQuestions << site + '|' + SitePermissionText(permission);
        return next(permissionAnswers, false);
    }
    SchemeAnswer askOpenWithSystem(QWidget*, const QUrl& url, bool offerAlways) override
    {
        schemeQuestions << url.toString() + (offerAlways ? "|always" : "");
        return next(schemeAnswers, SchemeAnswer::Refuse);
    }
    QString askSaveFile(QWidget*, const QString& suggestedPath) override
    {
        saveQuestions << suggestedPath;
        return next(savePaths, acceptSuggestion ? suggestedPath : QString());
    }
    bool askReplaceFile(QWidget*, const QString& path) override
    {
        replaceQuestions << path;
        return next(replaceAnswers, false);
    }
    bool askCancelDownloads(QWidget*, int running) override
    {
        cancelDownloadsQuestions << running;
        return next(cancelDownloadsAnswers, false);
    }
    void showProperties(QWidget*, const PageProperties& properties) override
    {
        propertiesShown << properties.title + '|' + properties.address + '|' + QString::number(properties.bytes);
    }
    // The script dialogs asked without waiting (over the page's own channel); the others came
    // through the engine's callback, which waits.
    int scriptDialogsOpened = 0;
    QObject* openScriptDialog(QWidget* page, const ScriptDialogRequest& request, ScriptDialogAnswered answered) override
    {
        ++scriptDialogsOpened;
        return EnginePrompts::openScriptDialog(page, request, std::move(answered));
    }
    ScriptDialogAnswer askScriptDialog(QWidget* page, const ScriptDialogRequest& request) override
    {
        using Kind = ScriptDialogRequest::Kind;
        QString line = request.kind == Kind::Alert ? "alert|" : request.kind == Kind::Confirm ? "confirm|" : "prompt|";
        line += request.message;
        if (request.kind == Kind::Prompt)
            line += '|' + request.defaultText;
        if (request.offerStop)
            line += "|offer-stop";
        scriptQuestions << line;
        if (onScriptDialog)
            return onScriptDialog(page, request);
        return next(scriptAnswers, ScriptDialogAnswer());
    }

private:
    template <typename T>
    static T next(std::deque<T>& answers, T otherwise)
    {
        if (answers.empty())
            return otherwise;
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
