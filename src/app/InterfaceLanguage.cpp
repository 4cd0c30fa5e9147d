#include "app/InterfaceLanguage.h"

#include "app/AccessKeys.h"
#include "app/FormTexts.h"
#include "app/MessageTexts.h"
#include "platform/LanguageFile.h"

#include <QDateTime>
#include <QFileInfo>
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

// The file as last read: every dialog is translated when it is made, and a large file is not
// read again for each one while it stays as it was.
struct ReadFile {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    LanguageFile file;
};

const LanguageFile& languageFile(const QString& path)
{
    static ReadFile last;
    const QFileInfo info(path);
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    if (last.path != path || last.size != size || last.modified != modified || !info.isFile()) {
        last.file = LanguageFile::read(path);
        last.path = path;
        last.size = size;
        last.modified = modified;
    }
    return last.file;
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

namespace {
void translate(QWidget* form, bool forced, bool english)
{
    if (english && !forced)
        return;
    const QString path = LanguageFilePath(current());
    if (path.isEmpty())
        return;
    const LanguageFile& file = languageFile(path);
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
}  // namespace

void TranslateForm(QWidget* form, bool forced)
{
    if (!form)
        return;
    if (recorder())
        recorder()(form);
    const bool english = current() == QLatin1String(kEnglishLanguageFile);
    g_automaticAccessKeys = english;
    translate(form, forced, english);
    // The menus' access keys as the language has them: English gives every command item one,
    // another language shows its file's captions as they are.
    UpdateAccessKeys();
}
