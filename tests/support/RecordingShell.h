// A desktop shell that only records what it was asked to open.
#pragma once

#include "platform/Shell.h"

#include <QList>
#include <QUrl>

class RecordingShell : public ShellOpener {
public:
    QList<QUrl> opened;
    bool open(const QUrl& url) override
    {
        opened << url;
        return true;
    }
};
