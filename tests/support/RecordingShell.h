// A desktop shell that only records what it was asked to open.
#pragma once

#include "platform/Shell.h"

#include <QList>
#include <QStringList>
#include <QUrl>

class RecordingShell : public ShellOpener {
public:
    QList<QUrl> opened;
    bool open(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    // Programs started: the program first, then its arguments. Programs not in `installed`
    // are not found (nothing is recorded for them).
    QList<QStringList> runs;
    QStringList installed;
    bool run(const QString& program, const QStringList& arguments) override
    {
        if (!installed.contains(program))
            return false;
        runs << (QStringList{program} + arguments);
        return true;
    }
};
