// The first instance of the two-process tests: the real program, whose opened texts are printed
// one per line ("OPEN:<text>") and which prints "READY" when its start-up is complete.
// ORVEX_HOST_HOLD_MS keeps the first opened text busy for that long (a slow start-up), and a
// line "EXIT" on standard input exits through the Exit command; "RESTORE" restores the window.
// Each page that finishes loading prints "LOADED:<count of loaded pages>"; with ORVEX_HOST_PAGES=n
// the command-line text is opened n times in all.
#include "app/Entry.h"
#include "mainwindow/CommandTable.h"
#include "mainwindow/TfrmOrvexBrowser.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {
void say(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv)
{
    EntryHooks hooks;
    hooks.mainWindowCreated = [](TfrmOrvexBrowser& window) {
        const int holdMs = qEnvironmentVariableIntValue("ORVEX_HOST_HOLD_MS");
        auto first = std::make_shared<bool>(true);
        QObject::connect(&window.pages(), &PageManager::textOpened, &window, [holdMs, first](const QString& text) {
            say("OPEN:" + text);
            if (*first && holdMs > 0) {
                *first = false;
                QEventLoop loop;
                QTimer::singleShot(holdMs, &loop, &QEventLoop::quit);
                loop.exec();
            }
        });
        QObject::connect(&window, &TfrmOrvexBrowser::startupCompleted, &window, [&window] {
            say("READY");
            const int pages = qEnvironmentVariableIntValue("ORVEX_HOST_PAGES");
            const QStringList args = QCoreApplication::arguments();
            for (int i = 1; i < pages && args.size() > 1; ++i)
                window.pages().OpenText(args.mid(1).join(' '));
        });
        auto loaded = std::make_shared<int>(0);
        QObject::connect(&window.pages(), &PageManager::pageCreated, &window, [loaded](TfrmPage* page) {
            auto reported = std::make_shared<bool>(false);
            QObject::connect(page->WB(), &Engine::documentComplete, page, [loaded, reported, page] {
                if (*reported || page->WB()->locationUrl().isEmpty() || page->WB()->locationUrl() == "about:blank")
                    return;
                *reported = true;
                say("LOADED:" + QString::number(++*loaded));
            });
        });

        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &window);
        QObject::connect(input, &QSocketNotifier::activated, &window, [&window, input] {
            char buffer[256];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer - 1);
            if (n <= 0) {
                input->setEnabled(false);
                return;
            }
            const QString command = QString::fromUtf8(buffer, int(n)).trimmed();
            if (command == "EXIT")
                window.commands()["actExit"]->trigger();
            else if (command == "RESTORE") {
                window.WMSysCommand(TfrmOrvexBrowser::SysCommand::Restore);
                say("RESTORED");
            }
        });
    };
    return BrowserMain(argc, argv, hooks);
}
