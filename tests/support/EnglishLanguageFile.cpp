#include "support/EnglishLanguageFile.h"

#include "app/InterfaceLanguage.h"
#include "app/MessageTexts.h"
#include "support/TranslatedWindows.h"

#include <QSet>
#include <optional>

namespace {
// A value is one line of the file.
QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}
}  // namespace

QList<LanguageSection> EnglishTexts(TranslationHost& host, QStringList* untranslated)
{
    SetCurrentLanguageFile(QString::fromLatin1(kEnglishLanguageFile));
    RestoreDefaultMessageTexts();
    QList<LanguageSection> sections;
    for (const TranslatedWindow& row : TranslatedWindows()) {
        const QString name = QString::fromLatin1(row.name);
        // The texts as the window has them when it translates itself: what it adds to them
        // afterwards (a version number, a count) is not the language file's.
        std::optional<QList<FormText>> taken;
        SetTranslationRecorder([&taken, &name](QWidget* form) {
            if (!taken && form->objectName() == name)
                taken = CollectFormTexts(form);
        });
        std::unique_ptr<QWidget> window = row.make(host);
        SetTranslationRecorder({});
        if (!taken) {
            if (untranslated)
                untranslated->append(name);
            continue;
        }
        LanguageSection section{name, {}};
        QSet<QString> seen;
        for (const FormText& text : std::as_const(*taken)) {
            const QString key = text.key.toCaseFolded();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            section.texts.append(text);
        }
        sections.append(section);
    }
    LanguageSection messages{QString::fromLatin1(kMessagesSection), {}};
    for (const QString& key : MessageKeys())
        messages.texts.append(FormText{key, DefaultMessageText(key)});
    sections.append(messages);
    return sections;
}

QByteArray LanguageFileText(const QList<LanguageSection>& sections)
{
    QString text;
    for (const LanguageSection& section : sections) {
        text += QLatin1Char('[') + section.name + QLatin1String("]\r\n");
        for (const FormText& entry : section.texts)
            text += entry.key + QLatin1Char('=') + oneLine(entry.text) + QLatin1String("\r\n");
        text += QLatin1String("\r\n");
    }
    return text.toUtf8();
}
