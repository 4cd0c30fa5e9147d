#include "app/CommandLine.h"

CommandLine CommandLine::fromArgv(int argc, char** argv)
{
    CommandLine line;
    for (int i = 1; i < argc; ++i)
        line.parameters << QString::fromLocal8Bit(argv[i]);
    return line;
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
