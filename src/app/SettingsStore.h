// The settings store: "obrowser.ini" read once into memory, changed in memory, and written back
// to disk only at the program's flush points. Failures never stop the program; a file that
// could not be read or saved is told once through the file-problem report.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The parsed settings file. Key and section names match without regard to case; the spelling
// first seen is kept when the file is written back.
class SettingsStore {
public:
    static constexpr const char* kSection = "Orvex Browser Settings";

    explicit SettingsStore(QString filePath);

    // Parses the file; a missing file is an empty store. A file that could not be read whole
    // (not a regular file, too large, unreadable) is reported, kept as it is and never replaced
    // by this store: what could be read is used for this run only.
    void load();
    // Replaces the file with the memory copy, atomically. False when the write failed or the
    // file is one that load() could not read whole.
    bool flush() const;
    // Whether flush() may replace the file: false after a load that could not read it whole.
    bool writable() const { return m_writable; }

    const QString& filePath() const { return m_path; }

    bool exists(const QString& section, const QString& key) const;
    // Null QString when the key is missing.
    QString value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    void remove(const QString& section, const QString& key);
    void removeSection(const QString& section);
    QStringList keys(const QString& section) const;
    QStringList sections() const;

    // The file's text as it would be written (CR LF lines, an empty line after each section).
    QByteArray serialize() const;
    void parse(const QByteArray& bytes);

private:
    struct Entry {
        QString key;
        QString value;
    };
    // Entries in file order; `index` maps each case-folded key to its place in `entries`.
    struct Section {
        QString name;
        std::vector<Entry> entries;
        QHash<QString, qsizetype> index;
        const Entry* find(const QString& key) const;
        Entry* find(const QString& key);
        void reindex();
    };
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    Section& addSection(const QString& name);
    void reindexSections();

    QString m_path;
    bool m_writable = true;
    std::vector<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex;  // case-folded name → place in m_sections
};

// The process-wide store and its operations. All of them are harmless while no store is open.
void OpenSettings(const QString& filePath);
bool SettingsOpen();
// The value of the key in the settings section; when missing, the default is stored and returned.
QString ReadSetting(const QString& key, const QString& defaultValue);
// The same with the key's default from the key table.
QString ReadSetting(const QString& key);
void WriteSetting(const QString& key, const QString& value);
QString YesNo(bool on);
bool SettingExists(const QString& key);
void DeleteSetting(const QString& key);
void FlushSettings();
void CloseSettings();

// Typed reads with the key table's form and default.
// Bool: only the exact "yes" is on; for inverted keys only the exact "no" is off.
bool ReadBool(const QString& key);
void WriteBool(const QString& key, bool on);
// A value that is not a decimal integer counts as missing: the default replaces it and applies.
int ReadInt(const QString& key);
int ReadInt(const QString& key, int defaultValue);

// Other sections of the file (the saved orders of favorites folders). No default is written back.
QString ReadSectionValue(const QString& section, const QString& key, const QString& defaultValue);
void WriteSectionValue(const QString& section, const QString& key, const QString& value);
// The names of all sections of the file, and removing one with everything in it (the saved
// orders of a favorites folder that was renamed, moved or deleted).
QStringList SettingsSectionNames();
void EraseSettingsSection(const QString& section);

// Strict decimal conversion: optional sign and digits only, within int range.
bool ParseDecimal(const QString& text, int* out);
