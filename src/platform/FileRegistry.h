// The registry kept in an INI file in the user's config folder, one section per key path.
#pragma once

#include "platform/Registry.h"

#include <QString>

class FileRegistry : public Registry {
public:
    // The file of the current user: <config folder>/Orvex Browser/registry.ini.
    static QString defaultFilePath();

    explicit FileRegistry(QString filePath = defaultFilePath());

    std::optional<QString> readString(const QString& keyPath, const QString& valueName) const override;
    bool writeString(const QString& keyPath, const QString& valueName, const QString& value) override;
    bool keyExists(const QString& keyPath) const override;
    QStringList valueNames(const QString& keyPath) const override;
    bool deleteValue(const QString& keyPath, const QString& valueName) override;
    bool deleteKey(const QString& keyPath) override;

    const QString& filePath() const { return m_path; }

private:
    QString m_path;
};
