// The smallest Qt WebEngine program that opens a page: the yardstick the program's own start-up
// and memory are measured against. Opens the address in n views, one after the other, each in
// front of the others like tabs, on a persistent profile, and prints "LOADED:<count>" as each
// page finishes.
#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWebEnginePage>
#include <cstdio>
#include <functional>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: minimal_browser URL [pages] [profile-folder]\n");
        return 2;
    }
    const QUrl url = QUrl::fromUserInput(QString::fromLocal8Bit(argv[1]));
    const int pages = argc > 2 ? std::max(1, atoi(argv[2])) : 1;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QDir::tempPath() + "/minimal_browser";

    QWebEngineProfile profile(QStringLiteral("Minimal"));
    profile.setPersistentStoragePath(folder + "/storage");
    profile.setCachePath(folder + "/cache");

    // Like pages handed over one by one: each opens once the one before it has loaded, in front.
    QStackedWidget window;
    window.resize(1024, 768);
    int loaded = 0;
    std::function<void()> openNext = [&]() {
        auto* view = new QWebEngineView(&window);
        view->setPage(new QWebEnginePage(&profile, view));
        QObject::connect(view, &QWebEngineView::loadFinished, [&](bool) {
            std::printf("LOADED:%d\n", ++loaded);
            std::fflush(stdout);
            if (loaded < pages)
                openNext();
        });
        window.addWidget(view);
        window.setCurrentWidget(view);
        view->load(url);
    };
    openNext();
    window.show();
    return app.exec();
}
