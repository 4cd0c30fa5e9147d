// How the program's arguments become the one command-line text that opens pages.
#pragma once

#include <QString>
#include <QStringList>

// Arguments after the program's own path (argv[1] onwards).
struct CommandLine {
    QStringList parameters;

    static CommandLine fromArgv(int argc, char** argv);

    bool hasParameters() const { return !parameters.isEmpty(); }
    // The parameters joined with one space; a quoted path that arrived as one argument stays whole.
    QString text() const { return parameters.join(QLatin1Char(' ')); }
    // Exactly "-homepage" (case-sensitive) and one more parameter.
    bool isHomepageSwitch() const;
    // REGSERVER, UNREGSERVER, AUTOMATION or EMBEDDING, after "-" or "/", in any letter case.
    bool isServerSwitch() const;
    // Exactly "--version": the program prints its name and version and ends.
    bool isVersionSwitch() const { return parameters.size() == 1 && parameters.first() == QLatin1String("--version"); }
};
