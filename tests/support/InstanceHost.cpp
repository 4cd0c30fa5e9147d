// The first instance of the two-process tests: the real program, whose opened texts are printed
// one per line ("OPEN:<text>") and which prints "READY" when its start-up is complete.
// ORVEX_HOST_HOLD_MS keeps the first opened text busy for that long (a slow start-up), and a
// line "EXIT" on standard input exits through the Exit command; "RESTORE" restores the window.
// Each page that finishes loading prints "LOADED:<count of loaded pages>"; with ORVEX_HOST_PAGES=n
// the command-line text is opened n times in all.
// More lines on standard input: "OPEN <text>" opens a page, "CLOSE" closes the active page,
// "FRONT <n>" brings the n-th page (tab order, from 0) to the front, "NAVIGATE <address>" sends
// the active page there, and "PAGES" prints "PAGES:" with the open pages' addresses in z-order,
// the active first, separated by spaces; "TITLES" prints "TITLES:" with their window titles in
// the same order, separated by tabs; "RUN <command>" runs a command of the main window. A modal
// dialog that opens prints
// "DIALOG:<name>:<text>"; "ANSWER YES|NO|CANCEL [choice]" presses its button, after checking the
// exit dialog's choice (0 ask, 1 save, 2 exit directly). "WINID" prints "WINID:<id>" with the
// main window's native window, "KEY <F11|F12|ESC>" presses that key where the focus is. With ORVEX_HOST_ANSWER=yes or no every
// message box is answered so at once. What the start tells the user about the instance is
// printed as "NOTICE:<text>" instead of shown. The start-up opens the tips and the donation
// reminder only with ORVEX_HOST_STARTUP_WINDOWS=1. A first instance prints "LISTENING" once later
// starts can reach it; with ORVEX_HOST_HOLD_BEFORE_WINDOW=1 it then waits, before its main
// window exists, until a line "GO" on standard input.
#include "app/CommandTable.h"
#include "entry/Entry.h"
#include "mainwindow/TfrmOrvexBrowser.h"
#include "pages/PageManager.h"
#include "pages/TfrmExit.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTest>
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

QString dialogText(QWidget* dialog)
{
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        return box->text();
    if (auto* exit = qobject_cast<TfrmExit*>(dialog))
        return exit->lblQuestion->text();
    return dialog->windowTitle();
}

void answer(QWidget* dialog, const QString& button, int choice)
{
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        QAbstractButton* b = box->button(button == "YES" ? QMessageBox::Yes : QMessageBox::No);
        // A notice has its one button, whatever the answer.
        if (!b && box->buttons().size() == 1)
            b = box->buttons().first();
        if (b)
            b->click();
    } else if (auto* exit = qobject_cast<TfrmExit*>(dialog)) {
        QRadioButton* radios[] = {exit->chbPromptExit, exit->chbSaveExit, exit->chbExitDirectly};
        if (choice >= 0 && choice <= 2)
            radios[choice]->setChecked(true);
        (button == "YES" ? exit->btnYes : button == "NO" ? exit->btnNo : exit->btnCancel)->click();
    }
}

void runCommand(TfrmOrvexBrowser& window, const QString& command)
{
    PageManager& pages = window.pages();
    const QString word = command.section(' ', 0, 0);
    const QString rest = command.section(' ', 1);
    if (word == "EXIT") {
        window.commands()["actExit"]->trigger();
    } else if (word == "RESTORE") {
        window.WMSysCommand(TfrmOrvexBrowser::SysCommand::Restore);
        say("RESTORED");
    } else if (word == "OPEN") {
        pages.OpenText(rest);
    } else if (word == "CLOSE") {
        if (TfrmPage* page = pages.activePage())
            pages.postClose(page);
    } else if (word == "FRONT") {
        const QList<TfrmPage*> list = pages.pagesInTabOrder();
        const int n = rest.toInt();
        if (n >= 0 && n < list.size())
            list.at(n)->bringToFront();
    } else if (word == "NAVIGATE") {
        if (TfrmPage* page = pages.activePage())
            page->NavigatePage(rest);
    } else if (word == "PAGES") {
        QStringList addresses;
        for (TfrmPage* page : pages.pagesInZOrder())
            addresses << page->address();
        say("PAGES:" + addresses.join(' '));
    } else if (word == "TITLES") {
        QStringList titles;
        for (TfrmPage* page : pages.pagesInZOrder())
            titles << page->windowTitle();
        say("TITLES:" + titles.join('\t'));
    } else if (word == "WINID") {
        say("WINID:" + QString::number(window.winId()));
    } else if (word == "KEY") {
        const Qt::Key key = rest == "F11" ? Qt::Key_F11 : rest == "F12" ? Qt::Key_F12 : Qt::Key_Escape;
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, key);
        say("KEYED:" + rest);
    } else if (word == "RUN") {
        if (QAction* action = window.commands().action(rest))
            action->trigger();
    } else if (word == "ANSWER") {
        if (QWidget* dialog = QApplication::activeModalWidget())
            answer(dialog, command.section(' ', 1, 1), command.section(' ', 2, 2).isEmpty()
                                                          ? -1 : command.section(' ', 2, 2).toInt());
    }
}
}  // namespace

int main(int argc, char** argv)
{
    EntryHooks hooks;
    hooks.startNotice = [](const QString& text) { say("NOTICE:" + text); };
    // The tips and the donation reminder stay closed unless the test asks for them.
    hooks.startupWindows = qgetenv("ORVEX_HOST_STARTUP_WINDOWS") == "1";
    hooks.listening = [] {
        say("LISTENING");
        if (qEnvironmentVariableIntValue("ORVEX_HOST_HOLD_BEFORE_WINDOW") != 1)
            return;
        // A start that is busy before its window: nothing runs until told to go on.
        QByteArray line;
        char c = 0;
        while (line != "GO" && ::read(STDIN_FILENO, &c, 1) == 1) {
            if (c == '\n')
                line.clear();
            else
                line.append(c);
        }
    };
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
        auto received = std::make_shared<QByteArray>();
        QObject::connect(input, &QSocketNotifier::activated, &window, [&window, input, received] {
            char buffer[4096];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                input->setEnabled(false);
                return;
            }
            received->append(buffer, int(n));
            qsizetype nl;
            while ((nl = received->indexOf('\n')) >= 0) {
                const QString command = QString::fromUtf8(received->left(nl)).trimmed();
                received->remove(0, nl + 1);
                runCommand(window, command);
            }
        });

        // Modal dialogs: each one is announced once, and answered at once when told so.
        auto* dialogs = new QTimer(&window);
        auto shown = std::make_shared<QPointer<QWidget>>();
        QObject::connect(dialogs, &QTimer::timeout, &window, [shown] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog == shown->data())
                return;
            *shown = dialog;
            const QString name = dialog->objectName().isEmpty() ? QString::fromLatin1(dialog->metaObject()->className())
                                                                 : dialog->objectName();
            say("DIALOG:" + name + ":" + dialogText(dialog));
            const QByteArray automatic = qgetenv("ORVEX_HOST_ANSWER").toUpper();
            if (!automatic.isEmpty() && qobject_cast<QMessageBox*>(dialog))
                answer(dialog, QString::fromLatin1(automatic), -1);
        });
        dialogs->start(20);
    };
    return BrowserMain(argc, argv, hooks);
}
