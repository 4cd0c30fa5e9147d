// Real engine pages on a fresh profile of their own for each test, whose questions are answered
// by a script and whose links for other programs go to a recording shell; downloads start in a
// temporary folder.
#pragma once

#include "platform/EngineDownloads.h"
#include "platform/EngineProfile.h"
#include "platform/WebEngineView.h"
#include "support/EnginePages.h"
#include "support/RecordingShell.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedEnginePrompts.h"
#include "support/TempProfile.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

constexpr int kEngineWait = kWait;

// A self-signed certificate for 127.0.0.1, made by openssl in the folder; nothing without openssl.
inline std::optional<std::pair<QSslCertificate, QSslKey>> MakeSelfSignedCertificate(const QString& dir)
{
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                              "-keyout", dir + "/key.pem", "-out", dir + "/cert.pem", "-days", "2", "-subj",
                              "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    if (!openssl.waitForFinished(kEngineWait) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        return std::nullopt;
    QFile certFile(dir + "/cert.pem"), keyFile(dir + "/key.pem");
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    return std::make_pair(QSslCertificate(certFile.readAll()), QSslKey(keyFile.readAll(), QSsl::Ec));
}

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(downloadFolder());
        engineProfile = std::make_unique<EngineProfile>(folder.folder());
        engineProfile->setPrompts(&prompts);
        engineProfile->setFileDialogs(&fileDialogs);
        engineProfile->setShell(&shell);
        engineProfile->downloads().setFolder(downloadFolder());
    }
    void TearDown() override
    {
        // Pages go before the profile they are made on; the newest first.
        const auto pages = PagesOn(engineProfile->profile());
        while (!views.empty())
            views.pop_back();
        EXPECT_TRUE(waitUntilGone(pages)) << "pages of the profile are still there";
        engineProfile.reset();
    }

    QString downloadFolder() const { return folder.root() + "/Downloads"; }

    WebEngineView& make(QSize size = QSize(800, 600))
    {
        auto& view = views.emplace_back(std::make_unique<WebEngineView>(*engineProfile));
        view->resize(size);
        view->show();
        return *view;
    }

    // Navigates and waits for the load to end.
    static bool load(WebEngineView& view, const QUrl& url)
    {
        int completed = 0;
        QObject guard;
        QObject::connect(&view, &Engine::documentComplete, &guard, [&] { ++completed; });
        view.navigate(url.toString());
        return QTest::qWaitFor([&] { return completed > 0 && !view.busy(); }, kEngineWait);
    }
    // Runs a script in the page (in the page's own scripts' world unless told) and waits for
    // its result.
    static QVariant evaluate(WebEngineView& view, const QString& script, quint32 world = QWebEngineScript::MainWorld)
    {
        QVariant result;
        bool done = false;
        view.page()->runJavaScript(script, world, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kEngineWait)) << script.toStdString();
        return result;
    }
    static QString text(WebEngineView& view)
    {
        return evaluate(view, "document.body ? document.body.innerText : ''").toString();
    }
    static bool waitForText(WebEngineView& view, const QString& part)
    {
        return QTest::qWaitFor([&] { return text(view).contains(part); }, kEngineWait);
    }
    // A real click in the middle of the element the selector finds: what only a user can do.
    static bool click(WebEngineView& view, const QString& selector)
    {
        const QString script = QStringLiteral("(() => { const e = document.querySelector(%1); if (!e) return null;"
                                              " const r = e.getBoundingClientRect();"
                                              " return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]; })()")
                                   .arg("'" + selector + "'");
        QVariantList at;
        if (!QTest::qWaitFor([&] { return (at = evaluate(view, script).toList()).size() == 2; }, kEngineWait))
            return false;
        QWidget* target = view.view()->focusProxy() ? view.view()->focusProxy() : view.view();
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(at[0].toInt(), at[1].toInt()));
        return true;
    }

    TempProfile folder;
    ScriptedEnginePrompts prompts;
    ScriptedFileDialogs fileDialogs;
    RecordingShell shell;
    std::unique_ptr<EngineProfile> engineProfile;
    std::deque<std::unique_ptr<WebEngineView>> views;
};
