// The interface language of this run: the folder of the language files ("Lang/" beside the
// program), the current language file's name (the setting LangFile, "eng.lng" for English),
// and the translation of a window from that file.
#pragma once

#include <QString>
#include <functional>

class QWidget;

inline constexpr const char* kEnglishLanguageFile = "eng.lng";
// The window whose translation also replaces the message texts.
inline constexpr const char* kMainWindowName = "TfrmOrvexBrowser";
inline constexpr const char* kMessagesSection = "Messages";

// folder: with a trailing slash.
void SetLanguageFolder(const QString& folder);
QString LanguageFolder();
void SetCurrentLanguageFile(const QString& fileName);
QString CurrentLanguageFile();

// The path of a language file of the folder; empty for a name that is not a plain file name
// (a name from the settings file never reads a file elsewhere).
QString LanguageFilePath(const QString& fileName);

// Whether menu items without an access key of their own get one: exactly while the current
// language is English, as the last translation found it.
bool AutomaticAccessKeys();

// Translates a window from the current language file, its section being the window's
// objectName; the main window's translation replaces the message texts too. English at
// creation (forced false) reads no file: the windows are built in English. A missing file
// changes nothing; a damaged one changes what it can and says what it skipped.
void TranslateForm(QWidget* form, bool forced);

// Called with every window TranslateForm is given, before anything is read or changed: the
// writer of the English file takes each window's texts there, as the window is built. None by
// default.
using TranslationRecorder = std::function<void(QWidget* form)>;
void SetTranslationRecorder(TranslationRecorder recorder);
