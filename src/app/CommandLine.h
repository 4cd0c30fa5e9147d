// How the program's arguments become the one command-line text that opens pages.
#pragma once

#include <QString>
#include <QStringList>

// Arguments after the program's own path (argv[1] onwards).
struct CommandLine {
    QStringList parameters;
    // The command line began with "--": no parameter is a switch.
    bool switchesEnded = false;

    static CommandLine fromArgv(int argc, char** argv);

    bool hasParameters() const { return !parameters.isEmpty(); }
    // The parameters joined with one space; a quoted path that arrived as one argument stays whole.
    QString text() const { return parameters.join(QLatin1Char(' ')); }
    // Exactly "-homepage" (case-sensitive) and one more parameter.
    bool isHomepageSwitch() const;
    // REGSERVER, UNREGSERVER, AUTOMATION or EMBEDDING, after "-" or "/", in any letter case.
    bool isServerSwitch() const;

    // What a first parameter of the form "--name" (or "-h") asks for. Such a parameter is never an
    // address or a file ("--" alone ends the switches: what follows is opened as it is).
    enum class Switch { None, Help, Version, Unknown };
    Switch leadingSwitch() const;
};

// The usage the program prints for "--help", and to the standard error after an unknown switch.
QString CommandLineUsage(const QString& programName);
