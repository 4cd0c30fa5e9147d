#include "finding/KeywordListModel.h"

#include <QStringView>
#include <algorithm>
#include <array>

namespace {
// The first characters of a keyword, folded, packed four to an integer with the first one
// highest: comparing the integers compares those characters. Most keywords are shorter, so
// the sort compares small values side by side instead of following every string to its text.
constexpr int kHeadChars = 24;
struct SortKey {
    std::array<quint64, kHeadChars / 4> head{};
    qsizetype index = 0;
};

SortKey KeyOf(const QString& keyword, qsizetype index)
{
    SortKey key;
    key.index = index;
    const qsizetype n = std::min<qsizetype>(keyword.size(), kHeadChars);
    for (qsizetype c = 0; c < n; ++c) {
        char16_t unit = keyword.at(c).unicode();
        if (unit < 0x80)
            unit = unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
        else
            unit = QChar::toCaseFolded(unit);
        key.head[size_t(c / 4)] |= quint64(unit) << (16 * (3 - c % 4));
    }
    return key;
}

// Whether the keyword of `a` comes before that of `b`.
bool Before(const QStringList& keywords, const SortKey& a, const SortKey& b)
{
    if (const auto byHead = a.head <=> b.head; byHead != 0)
        return byHead < 0;
    const QString& x = keywords.at(a.index);
    const QString& y = keywords.at(b.index);
    if (x.size() > kHeadChars || y.size() > kHeadChars) {
        const int rest = QStringView(x).mid(std::min<qsizetype>(x.size(), kHeadChars))
                             .compare(QStringView(y).mid(std::min<qsizetype>(y.size(), kHeadChars)),
                                      Qt::CaseInsensitive);
        if (rest != 0)
            return rest < 0;
    }
    return x < y;
}
}  // namespace

std::vector<qsizetype> SortedOrder(const QStringList& keywords)
{
    std::vector<SortKey> keys;
    keys.reserve(size_t(keywords.size()));
    for (qsizetype i = 0; i < keywords.size(); ++i)
        keys.push_back(KeyOf(keywords.at(i), i));
    std::sort(keys.begin(), keys.end(),
              [&keywords](const SortKey& a, const SortKey& b) { return Before(keywords, a, b); });
    std::vector<qsizetype> order;
    order.reserve(keys.size());
    for (const SortKey& key : keys)
        order.push_back(key.index);
    return order;
}

QStringList SortedKeywords(const QStringList& keywords)
{
    QStringList sorted;
    sorted.reserve(keywords.size());
    for (qsizetype at : SortedOrder(keywords))
        sorted.append(keywords.at(at));
    return sorted;
}

void KeywordListModel::setKeywords(const QStringList& keywords)
{
    // A search adds one keyword at the end; more than a few new ones are a list read anew.
    constexpr qsizetype kMostInserted = 8;
    const qsizetype had = m_keywords.size();
    const bool grew = had > 0 && keywords.size() > had && keywords.size() - had <= kMostInserted
                      && std::equal(m_keywords.cbegin(), m_keywords.cend(), keywords.cbegin());
    if (!grew) {
        if (keywords == m_keywords)
            return;
        beginResetModel();
        m_keywords = keywords;
        m_order = SortedOrder(m_keywords);
        endResetModel();
        return;
    }
    m_keywords = keywords;
    for (qsizetype at = had; at < m_keywords.size(); ++at) {
        const SortKey key = KeyOf(m_keywords.at(at), at);
        const auto place = std::upper_bound(m_order.begin(), m_order.end(), key,
                                            [this](const SortKey& k, qsizetype row) {
                                                return Before(m_keywords, k, KeyOf(m_keywords.at(row), row));
                                            });
        const int row = int(place - m_order.begin());
        beginInsertRows(QModelIndex(), row, row);
        m_order.insert(place, at);
        endInsertRows();
    }
}

QStringList KeywordListModel::rows() const
{
    QStringList list;
    list.reserve(m_keywords.size());
    for (qsizetype at : m_order)
        list.append(m_keywords.at(at));
    return list;
}

int KeywordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

QVariant KeywordListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || size_t(index.row()) >= m_order.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return m_keywords.at(m_order[size_t(index.row())]);
}
