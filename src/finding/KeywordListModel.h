// The keywords as the drop-down lists of the keyword boxes show them: alphabetically without
// regard to case. One model is shared by every box; it holds the list in the file's order and
// the order of its rows, so a long list is sorted once and no string is copied to show it.
#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <vector>

// The places of the keywords in alphabetical order without regard to case, then by case, so that
// the order never depends on the file's.
std::vector<qsizetype> SortedOrder(const QStringList& keywords);
// The keywords in that order.
QStringList SortedKeywords(const QStringList& keywords);

class KeywordListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Shows the list: a list that only grew by a few keywords at its end (a search) gets them
    // inserted in their places, any other list is sorted anew.
    void setKeywords(const QStringList& keywords);
    const QStringList& keywords() const { return m_keywords; }
    // The rows in order.
    QStringList rows() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QStringList m_keywords;
    std::vector<qsizetype> m_order;  // the keyword of each row
};
