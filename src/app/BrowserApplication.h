// The application object. An exception escaping an event handler ends that handler silently and
// the program goes on.
#pragma once

#include <QApplication>

class BrowserApplication : public QApplication {
public:
    BrowserApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
