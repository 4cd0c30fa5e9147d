// The settings store: "obrowser.ini" read once into memory, changed in memory, and written back
// to disk only at the program's flush points. Failures never reach the user.
#pragma once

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

    // Parses the file; a missing or unreadable file is an empty store.
    void load();
    // Replaces the file with the memory copy, atomically. False when the write failed.
    bool flush() const;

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
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;

    QString m_path;
    std::vector<Section> m_sections;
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

// Strict decimal conversion: optional sign and digits only, within int range.
bool ParseDecimal(const QString& text, int* out);
