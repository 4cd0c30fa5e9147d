// The per-user registry the program reads and writes: string values under keys named by their
// full path ("HKEY_CURRENT_USER\Software\..."). Value names keep their spelling; the empty name
// is the key's default value.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Registry {
public:
    virtual ~Registry() = default;
    virtual std::optional<QString> readString(const QString& keyPath, const QString& valueName) const = 0;
    // Creates the key when missing. False when the value could not be stored.
    virtual bool writeString(const QString& keyPath, const QString& valueName, const QString& value) = 0;
    virtual bool keyExists(const QString& keyPath) const = 0;
    virtual QStringList valueNames(const QString& keyPath) const = 0;
    virtual bool deleteValue(const QString& keyPath, const QString& valueName) = 0;
    // Removes the key with its values and subkeys.
    virtual bool deleteKey(const QString& keyPath) = 0;
};

// Keys of the engine the program reads and writes.
namespace RegistryKey {
inline constexpr const char* EngineMain = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main";
inline constexpr const char* EngineToolbar = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Toolbar";
inline constexpr const char* StartPageValue = "Start Page";
// The saved auto-complete passwords of forms.
inline constexpr const char* FormPasswords = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\IntelliForms\\SPW";
}  // namespace RegistryKey
