#include "finding/SearchKeywords.h"

#include "finding/KeywordFile.h"
#include "finding/KeywordListModel.h"
#include "pages/SessionFiles.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {
// The box is as wide as this many characters, whatever the list holds: measuring every entry
// of a long list would stall the window.
constexpr int kBoxCharacters = 16;
}  // namespace

SearchKeywords::SearchKeywords(QString file, QObject* parent)
    : QObject(parent), m_file(std::move(file)), m_model(new KeywordListModel(this))
{
}

SearchKeywords::~SearchKeywords() = default;

QAbstractItemModel* SearchKeywords::listModel() const
{
    return m_model;
}

void SearchKeywords::attach(QComboBox* box)
{
    box->setEditable(true);
    // What is typed is searched, never added to the shared list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(kBoxCharacters);
    box->setModel(m_model);
    box->setCurrentIndex(-1);
    if (auto* list = qobject_cast<QListView*>(box->view()))
        list->setUniformItemSizes(true);
    // The list is sorted as the completer's binary search expects.
    if (QCompleter* completer = box->completer()) {
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    }
    m_boxes.append(box);
}

bool SearchKeywords::AddKeyword(const QString& text)
{
    if (text.isEmpty())
        return true;
    KeywordsRead read = ReadKeywords(m_file, m_codePage);
    if (!read.readable()) {
        ReportFileProblem(m_file, UnreadableFileText(m_file, read.error)
                                      + QStringLiteral(" It is left as it is, and searched keywords are not "
                                                       "recorded in it."));
        return false;
    }
    bool ok = true;
    // A damaged file is written again without its damaged lines once they are kept aside.
    const bool damaged = read.damaged > 0;
    if (damaged)
        ReportDamagedLines(m_file, read.bytes, read.damaged);
    if (AppendKeyword(read.keywords, text) || damaged)
        ok = WriteFileAtomically(m_file, SerializeKeywords(read.keywords)).ok();
    show(read.keywords);
    return ok;
}

void SearchKeywords::LoadKeywordLists()
{
    KeywordsRead read = ReadKeywords(m_file, m_codePage);
    if (!read.readable())
        ReportFileProblem(m_file, UnreadableFileText(m_file, read.error)
                                      + QStringLiteral(" It is left as it is, and the keyword lists stay empty."));
    else if (read.damaged > 0)
        ReportDamagedLines(m_file, read.bytes, read.damaged);
    show(read.keywords);
}

bool SearchKeywords::ClearKeywords()
{
    const bool emptied = WriteFileAtomically(m_file, QByteArray()).ok();
    LoadKeywordLists();
    for (const QPointer<QComboBox>& box : std::as_const(m_boxes))
        if (box)
            box->clearEditText();
    return emptied;
}

void SearchKeywords::show(const QStringList& keywords)
{
    if (keywords == m_keywords)
        return;
    m_keywords = keywords;
    // A new list may reset every box's choice, and with it the typed text: each keeps its own.
    QList<QString> typed;
    for (const QPointer<QComboBox>& box : std::as_const(m_boxes))
        typed.append(box ? box->currentText() : QString());
    m_model->setKeywords(keywords);
    for (qsizetype i = 0; i < m_boxes.size(); ++i) {
        QComboBox* box = m_boxes.at(i);
        if (!box)
            continue;
        if (box->currentIndex() != -1)
            box->setCurrentIndex(-1);
        if (box->currentText() != typed.at(i))
            box->setEditText(typed.at(i));
    }
    emit keywordsChanged();
}
