// The command line: arguments (NUL-separated in the input) become the one text that opens
// pages, the switches are told exactly, and no quoting hides a script address.
#include "FuzzTargets.h"

#include "app/CommandLine.h"
#include "app/TextHelpers.h"

#include <string>
#include <vector>

void FuzzCommandLine(QByteArrayView data)
{
    std::vector<std::string> args{"orvex"};
    qsizetype start = 0;
    for (qsizetype i = 0; i <= data.size(); ++i) {
        if (i == data.size() || data[i] == '\0') {
            if (i > start || i < data.size())
                args.emplace_back(data.data() + start, size_t(i - start));
            start = i + 1;
        }
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const CommandLine line = CommandLine::fromArgv(int(args.size()), argv.data());
    // A leading "--" ends the switches and is not part of the text.
    const bool dashes = args.size() > 1 && args[1] == "--";
    FUZZ_CHECK(line.switchesEnded == dashes);
    FUZZ_CHECK(line.parameters.size() == qsizetype(args.size()) - 1 - (dashes ? 1 : 0));
    FUZZ_CHECK(line.hasParameters() == (args.size() > (dashes ? 2u : 1u)));
    // A switch is only ever the first word, and never after "--".
    const CommandLine::Switch leading = line.leadingSwitch();
    if (leading != CommandLine::Switch::None) {
        FUZZ_CHECK(!dashes);
        FUZZ_CHECK(line.parameters.first().startsWith(QLatin1Char('-')));
    }
    FUZZ_CHECK(line.text() == line.parameters.join(QLatin1Char(' ')));
    FUZZ_CHECK(line.isHomepageSwitch()
               == (line.parameters.size() == 2 && line.parameters.at(0) == QLatin1String("-homepage")));
    line.isServerSwitch();

    const QString text = line.text();
    const QString opened = StripQuotes(text);
    FUZZ_CHECK(opened.size() <= text.size());
    if (IsScriptAddress(opened))
        FUZZ_CHECK(IsScriptAddress(text));
}
