// The settings file: whatever the file holds, what the store writes back reads back as the same
// store, and a value set from outside text reads back as set.
#include "FuzzTargets.h"

#include "app/SettingsStore.h"

void FuzzSettingsFile(QByteArrayView data)
{
    SettingsStore first{QString()};
    first.parse(data.toByteArray());
    // Outside text as a key, a section and a value: refused or kept exactly (line breaks in a
    // value become spaces).
    const QString text = QString::fromUtf8(data);
    const QString section = text.section(QLatin1Char('\n'), 0, 0);
    const QString key = text.section(QLatin1Char('\n'), 1, 1);
    first.setValue(section, key, text);
    first.setValue(QString::fromLatin1(SettingsStore::kSection), QStringLiteral("Fuzz Value"), text);

    const QByteArray written = first.serialize();
    SettingsStore second{QString()};
    second.parse(written);
    FUZZ_CHECK(second.serialize() == written);
    FUZZ_CHECK(second.sections().size() == first.sections().size());
    for (const QString& name : first.sections()) {
        FUZZ_CHECK(second.keys(name) == first.keys(name));
        for (const QString& entry : first.keys(name))
            FUZZ_CHECK(second.value(name, entry) == first.value(name, entry));
    }
    FUZZ_CHECK(!second.value(QString::fromLatin1(SettingsStore::kSection), QStringLiteral("Fuzz Value")).isNull());
}
