#include "finding/TypedAddresses.h"

#include "platform/Registry.h"

namespace {
QString ValueName(int number)
{
    return QStringLiteral("Url%1").arg(number);
}
}  // namespace

QStringList WithAddressOnTop(QStringList list, const QString& address, int limit)
{
    list.removeAll(address);
    list.prepend(address);
    if (limit >= 0 && list.size() > limit)
        list.resize(limit);
    return list;
}

QStringList TypedAddresses::load() const
{
    QStringList list;
    if (!m_registry)
        return list;
    for (int number = 1; number <= kMaxEntries; ++number) {
        const auto value = m_registry->readString(QString::fromLatin1(kKey), ValueName(number));
        if (value && !value->isEmpty())
            list << *value;
    }
    return list;
}

void TypedAddresses::save(const QStringList& list) const
{
    if (!m_registry)
        return;
    const QString key = QString::fromLatin1(kKey);
    const int count = int(qMin<qsizetype>(list.size(), kMaxEntries));
    // Overwriting first and removing the rest afterwards: a failure half-way loses no entry.
    for (int number = 1; number <= count; ++number)
        m_registry->writeString(key, ValueName(number), list.at(number - 1));
    const QStringList present = m_registry->valueNames(key);
    for (int number = count + 1; number <= kMaxEntries; ++number)
        if (present.contains(ValueName(number), Qt::CaseInsensitive))
            m_registry->deleteValue(key, ValueName(number));
}

bool TypedAddresses::clear() const
{
    if (!m_registry)
        return false;
    const QString key = QString::fromLatin1(kKey);
    const QStringList present = m_registry->valueNames(key);
    bool cleared = true;
    for (int number = 1; number <= kMaxEntries; ++number)
        if (present.contains(ValueName(number), Qt::CaseInsensitive) && !m_registry->deleteValue(key, ValueName(number)))
            cleared = false;
    return cleared;
}
