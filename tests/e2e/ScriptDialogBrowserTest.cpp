// A page's script dialog holds only that page: the main window, its tabs and menus and the
// hand-overs go on, and closing the page or the main window ends the dialog. The real engine and the
// program's own dialogs, against a local server.
#include "support/HttpFixture.h"
#include "support/RealEngineWindowFixture.h"

#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/EnginePrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QWebEngineView>

namespace {

// The script dialog on screen, or nullptr.
QDialog* OpenScriptDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "frmScriptDialog" && widget->isVisible())
            return qobject_cast<QDialog*>(widget);
    return nullptr;
}

}  // namespace

class ScriptDialogBrowser : public RealEngineWindowFixture {
protected:
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        engineProfile->setPrompts(&dialogs);
        // Exit without the exit question: the test closes the window while a dialog is open.
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nActionWhenExit=2\r\n\r\n");
        server.page("/alert.html",
                    "<html><head><title>Alerting</title></head><body><script>"
                    "alert('from the page'); fetch('/after-alert');</script></body></html>");
        server.page("/other.html", "<html><head><title>Other</title></head><body>other</body></html>");
        server.page("/after-alert", "ok");
    }

    // Runs the steps one after the other, each when the one before reports done, from the
    // event loop (a dialog that waits in a loop of its own runs them too). Past the time, the
    // dialogs are cancelled, so that a dialog that holds the event loop cannot hold the test.
    bool runSteps(std::vector<std::function<bool()>> steps)
    {
        size_t next = 0;
        QElapsedTimer clock;
        clock.start();
        QTimer driver;
        driver.setInterval(5);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            while (next < steps.size() && steps[next]())
                ++next;
            if (next < steps.size() && clock.elapsed() > 60000)
                if (QDialog* dialog = OpenScriptDialog())
                    dialog->reject();
        });
        driver.start();
        const bool done = spinUntil([&] { return next == steps.size() || clock.elapsed() > 60000; }, 60000)
            && next == steps.size();
        EXPECT_TRUE(done) << "stopped before step " << next;
        return done;
    }

    HttpFixture server;
    DialogEnginePrompts dialogs;
};

TEST_F(ScriptDialogBrowser, WhileAPageAsksAHandOverOpensAndTheMainWindowCloses)
{
    start();
    window->pages().OpenText(server.url("/alert.html").toString());
    QPointer<TfrmPage> asking = window->pages().activePage();
    QString message;
    bool viewDisabled = false;
    bool closed = false;
    bool loadedWhileAsking = false;
    const bool done = runSteps({
        [&] {
            QDialog* dialog = OpenScriptDialog();
            if (!dialog)
                return false;
            message = dialog->findChild<QLabel*>("lblMessage")->text();
            EXPECT_FALSE(dialog->isModal());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            viewDisabled = !static_cast<WebEngineView*>(asking->WB())->view()->isEnabled();
            // A later start hands an address over meanwhile.
            window->WMCopyData(server.url("/other.html").toString());
            return true;
        },
        // The page is made and loads while the dialog is still open.
        [&] { return window->pages().pageCount() == 2 && server.hits("/other.html") == 1; },
        [&] {
            loadedWhileAsking = OpenScriptDialog() != nullptr && server.hits("/after-alert") == 0;
            closed = window->close();
            return true;
        },
        [&] { return OpenScriptDialog() == nullptr; },
    });
    ASSERT_TRUE(done);
    EXPECT_EQ(message, "from the page");
    EXPECT_TRUE(viewDisabled);
    EXPECT_TRUE(loadedWhileAsking);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ScriptDialogBrowser, ClosingThePageEndsItsDialogAndThePageGoes)
{
    start();
    window->pages().OpenText(server.url("/other.html").toString());
    TfrmPage* other = window->pages().activePage();
    window->pages().OpenText(server.url("/alert.html").toString());
    QPointer<TfrmPage> asking = window->pages().activePage();
    ASSERT_NE(asking.data(), other);
    const bool done = runSteps({
        [&] {
            if (!OpenScriptDialog())
                return false;
            window->pages().postClose(asking);
            return true;
        },
        [&] { return OpenScriptDialog() == nullptr; },
    });
    ASSERT_TRUE(done);
    // The page goes once its dialog is over; the other page and the window stay.
    ASSERT_TRUE(spinUntil([&] { return asking.isNull(); }));
    EXPECT_EQ(window->pages().pagesInZOrder(), QList<TfrmPage*>{other});
    EXPECT_TRUE(window->isVisible());
    // The engine still serves the pages that are left.
    static_cast<WebEngineView*>(other->WB())->navigate(server.url("/after-alert").toString() + "?again");
    EXPECT_TRUE(spinUntil([&] { return server.hits("/after-alert") >= 1; }));
}

TEST_F(ScriptDialogBrowser, TheDialogOffersTheStopAfterThreeInARow)
{
    server.page("/loop.html", "<html><body><script>for (let i = 1; i <= 20; ++i) alert('n' + i);"
                              "fetch('/after-alert');</script></body></html>");
    start();
    window->pages().OpenText(server.url("/loop.html").toString());
    QStringList seen;
    std::vector<std::function<bool()>> steps;
    for (int i = 1; i <= 4; ++i)
        steps.push_back([&, i] {
            QDialog* dialog = OpenScriptDialog();
            if (!dialog || dialog->findChild<QLabel*>("lblMessage")->text() != QStringLiteral("n%1").arg(i))
                return false;
            auto* stop = dialog->findChild<QCheckBox*>("chkStopDialogs");
            seen << QStringLiteral("n%1%2").arg(i).arg(stop ? "+stop" : "");
            if (stop) {
                EXPECT_EQ(stop->text(), "Prevent this page from creating additional dialogs");
                stop->setChecked(true);
            }
            dialog->accept();
            return true;
        });
    steps.push_back([&] { return server.hits("/after-alert") == 1; });
    ASSERT_TRUE(runSteps(steps));
    EXPECT_EQ(seen, (QStringList{"n1", "n2", "n3", "n4+stop"}));
    EXPECT_EQ(OpenScriptDialog(), nullptr);
}
