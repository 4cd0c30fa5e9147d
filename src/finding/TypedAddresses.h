// The typed-address list: the addresses entered in the address bar, newest first, kept in the
// registry key the system's own browser uses, as the values Url1 (newest) to Url25.
#pragma once

#include <QString>
#include <QStringList>

class Registry;

// The list with the address moved to the top (inserted when absent; only an exact,
// case-sensitive match counts), cut to the limit.
QStringList WithAddressOnTop(QStringList list, const QString& address, int limit);

class TypedAddresses {
public:
    static constexpr const char* kKey = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\TypedURLs";
    static constexpr int kMaxEntries = 25;

    explicit TypedAddresses(Registry* registry) : m_registry(registry) {}

    // Url1 to Url25 in order; missing and empty values are passed over.
    QStringList load() const;
    // Writes the list as Url1.. and removes the numbered values it no longer fills.
    void save(const QStringList& list) const;
    // Removes Url1 to Url25; values with higher numbers stay. False when one of them could not
    // be removed, or there is no registry.
    bool clear() const;

private:
    Registry* m_registry;
};
