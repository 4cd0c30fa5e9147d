// An interface language file (".lng"): INI text with one section per window, named after the
// window, and the section "Messages" for the message texts. Section and key names match without
// regard to case; a value is everything after the first "=" of its line.
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class LanguageFile {
public:
    // Files this program ships are a few hundred kilobytes at most; a larger one is damaged.
    static constexpr qint64 kMaxBytes = 4LL * 1024 * 1024;
    // The longest value taken: captions, hints and paragraphs are far shorter.
    static constexpr qsizetype kMaxValueChars = 16 * 1024;

    struct ParseResult {
        int skippedLines = 0;   // lines that were neither a section, a key, a comment nor empty
        bool legacyText = false;  // not UTF-8: decoded in the language's old code page
    };

    LanguageFile() = default;

    // Reads the file at `path`. A missing file reads as an empty file that does not exist; a file
    // that is not a regular file, cannot be read or is over the bound is told through the
    // file-problem report (of an over-large one the first kMaxBytes are used), and so are the
    // damaged lines skipped in it.
    static LanguageFile read(const QString& path);

    // The text of a file. Text that is not valid UTF-8 is decoded in the old code page of the
    // file's language (from its name, "chs.lng" -> GBK), Western European when the name is
    // unknown. Damaged lines are skipped and counted.
    static LanguageFile parse(QByteArrayView bytes, const QString& fileName, ParseResult* result = nullptr);

    bool exists() const { return m_exists; }
    bool contains(const QString& section, const QString& key) const;
    // The value, or a null string when the key is missing (an empty value is not null).
    QString value(const QString& section, const QString& key) const;
    // The sections and a section's keys in file order, as first spelled.
    QStringList sections() const;
    QStringList keys(const QString& section) const;

private:
    struct Section {
        QString name;
        QStringList keys;
        QHash<QString, QString> values;  // case-folded key -> value
    };
    const Section* findSection(const QString& name) const;

    bool m_exists = false;
    std::vector<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex;  // case-folded name -> place in m_sections
};

// The name of the code page a language file of this name was written in before files were UTF-8
// ("chs.lng" -> "GBK", "rus.lng" -> "windows-1251"), "windows-1252" when the name is unknown.
const char* LegacyCodecOfLanguageFile(const QString& fileName);
