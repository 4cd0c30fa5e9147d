// The page manager: creates, switches, arranges and closes the page windows, and opens texts
// (addresses, files, Internet shortcuts) as pages.
#pragma once

#include <QObject>
#include <QString>

class PageManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens a text handed over by the command line or a later start as a new page.
    void OpenText(const QString& text);

signals:
    void textOpened(const QString& text);
};
