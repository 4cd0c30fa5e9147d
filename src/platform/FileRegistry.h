// The registry kept in an INI file in the user's config folder, one section per key path.
#pragma once

#include "platform/Registry.h"

#include <QString>
#include <memory>

class FileRegistry : public Registry {
public:
    // The file of the current user: <config folder>/Orvex Browser/registry.ini.
    static QString defaultFilePath();

    explicit FileRegistry(QString filePath = defaultFilePath());
    ~FileRegistry() override;
    FileRegistry(FileRegistry&&) noexcept;
    FileRegistry& operator=(FileRegistry&&) noexcept;

    std::optional<QString> readString(const QString& keyPath, const QString& valueName) const override;
    bool writeString(const QString& keyPath, const QString& valueName, const QString& value) override;
    bool keyExists(const QString& keyPath) const override;
    QStringList valueNames(const QString& keyPath) const override;
    bool deleteValue(const QString& keyPath, const QString& valueName) override;
    bool deleteKey(const QString& keyPath) override;

    const QString& filePath() const { return m_path; }

    // The file's keys are kept in memory and read again only when the file on disk changed.
    struct Contents;

private:
    // The memory copy, read again first when the file is not the one last read (another
    // process changed it).
    Contents& current() const;
    Contents& contents() const;

    QString m_path;
    mutable std::unique_ptr<Contents> m_contents;
};

// The text the registry writes back for a file holding `bytes`: every key and value it reads
// from them, in file order, in the registry's own spelling.
QByteArray RegistryTextAsWritten(const QByteArray& bytes);
