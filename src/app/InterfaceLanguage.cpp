#include "app/InterfaceLanguage.h"

#include "app/FormTexts.h"
#include "app/MessageTexts.h"
#include "platform/LanguageFile.h"

#include <QWidget>

namespace {
QString& folder()
{
    static QString value;
    return value;
}
QString& current()
{
    static QString value = QString::fromLatin1(kEnglishLanguageFile);
    return value;
}
bool g_automaticAccessKeys = true;
TranslationRecorder& recorder()
{
    static TranslationRecorder value;
    return value;
}
}  // namespace

void SetTranslationRecorder(TranslationRecorder value) { recorder() = std::move(value); }

void SetLanguageFolder(const QString& path) { folder() = path; }
QString LanguageFolder() { return folder(); }
void SetCurrentLanguageFile(const QString& fileName) { current() = fileName; }
QString CurrentLanguageFile() { return current(); }
bool AutomaticAccessKeys() { return g_automaticAccessKeys; }

QString LanguageFilePath(const QString& fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")
        || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) || fileName.contains(QChar(0))
        || folder().isEmpty())
        return QString();
    return folder() + fileName;
}

void TranslateForm(QWidget* form, bool forced)
{
    if (!form)
        return;
    if (recorder())
        recorder()(form);
    const bool english = current() == QLatin1String(kEnglishLanguageFile);
    g_automaticAccessKeys = english;
    if (english && !forced)
        return;
    const QString path = LanguageFilePath(current());
    if (path.isEmpty())
        return;
    const LanguageFile file = LanguageFile::read(path);
    if (!file.exists())
        return;
    if (form->objectName() == QLatin1String(kMainWindowName)) {
        const QString messages = QString::fromLatin1(kMessagesSection);
        for (const QString& key : MessageKeys()) {
            const QString text = file.value(messages, key);
            if (!text.isEmpty())
                SetMessageText(key, text);
        }
    }
    ApplyFormTexts(form, file, form->objectName());
}
