#include "app/CommandLine.h"

CommandLine CommandLine::fromArgv(int argc, char** argv)
{
    CommandLine line;
    for (int i = 1; i < argc; ++i)
        line.parameters << QString::fromLocal8Bit(argv[i]);
    // "--" ends the switches: a file named like one can still be opened.
    if (!line.parameters.isEmpty() && line.parameters.first() == QLatin1String("--")) {
        line.parameters.removeFirst();
        line.switchesEnded = true;
    }
    return line;
}

CommandLine::Switch CommandLine::leadingSwitch() const
{
    if (parameters.isEmpty() || switchesEnded)
        return Switch::None;
    const QString& first = parameters.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h"))
        return Switch::Help;
    if (first == QLatin1String("--version"))
        return Switch::Version;
    if (first.size() > 2 && first.startsWith(QLatin1String("--")))
        return Switch::Unknown;
    return Switch::None;
}

QString CommandLineUsage(const QString& programName)
{
    return QStringLiteral(
               "Usage: %1 [ADDRESS | FILE | SHORTCUT.url] ...\n"
               "       %1 -homepage ADDRESS\n"
               "\n"
               "Opens the address, the web page file or the Internet shortcut in a page of its own. The\n"
               "words of the command line are one text: an address with spaces needs no quotes. When the\n"
               "browser runs already, the text is opened in its window and this start ends.\n"
               "\n"
               "  -homepage ADDRESS  make ADDRESS the start page that Home opens, and end\n"
               "  --                 what follows is an address or a file, even if it starts with -\n"
               "  -h, --help         show this help and end\n"
               "  --version          show the version and end\n")
        .arg(programName);
}

bool CommandLine::isHomepageSwitch() const
{
    return parameters.size() == 2 && parameters.at(0) == QLatin1String("-homepage");
}

bool CommandLine::isServerSwitch() const
{
    static const QStringList switches{"REGSERVER", "UNREGSERVER", "AUTOMATION", "EMBEDDING"};
    for (const QString& p : parameters) {
        if (p.size() < 2 || (p.front() != QLatin1Char('-') && p.front() != QLatin1Char('/')))
            continue;
        if (switches.contains(p.mid(1), Qt::CaseInsensitive))
            return true;
    }
    return false;
}
