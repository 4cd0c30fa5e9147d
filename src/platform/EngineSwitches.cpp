#include "platform/EngineSwitches.h"

#include <QtGlobal>

namespace {
constexpr const char* kSwitchesVariable = "QTWEBENGINE_CHROMIUM_FLAGS";
}  // namespace

void AddEngineSwitch(QByteArrayView name, QByteArrayView value)
{
    QByteArray switches = qgetenv(kSwitchesVariable).trimmed();
    QByteArray added = name.toByteArray();
    if (!value.isEmpty())
        added += '=' + value.toByteArray();
    // The engine splits the variable at spaces; a value is one word of the program's own.
    if (added.contains(' '))
        return;
    if (!switches.isEmpty())
        switches += ' ';
    switches += added;
    qputenv(kSwitchesVariable, switches);
}

QByteArray EngineSwitches()
{
    return qgetenv(kSwitchesVariable);
}
