// Writes the English language file from the program's own texts: every translated window is
// made and walked, and the message table is added. Run by the target "eng.lng", which replaces
// Lang/eng.lng of the source tree.
//
//   orvex_write_eng_lng <file>

#include "platform/SafeFile.h"
#include "support/EnglishLanguageFile.h"
#include "support/TranslatedWindows.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
        return 2;
    }
    // The windows are made, never shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QByteArray text;
    QStringList untranslated;
    {
        TranslationHost host;
        text = LanguageFileText(EnglishTexts(host, &untranslated));
    }
    if (!untranslated.isEmpty()) {
        std::fprintf(stderr, "These windows never translate themselves: %s\n", qPrintable(untranslated.join(", ")));
        return 1;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const FileWriteResult written = WriteFileAtomically(path, text);
    if (!written.ok()) {
        std::fprintf(stderr, "%s could not be written: %s\n", argv[1], qPrintable(written.error));
        return 1;
    }
    return 0;
}
