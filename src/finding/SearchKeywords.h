// The searched keywords: the list in "keywords.dat" and the drop-down list that every keyword
// box shows, sorted alphabetically. The boxes share one list model, so that a long list is
// sorted once and shown by six boxes without six copies.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class KeywordListModel;
class QAbstractItemModel;
class QComboBox;

class SearchKeywords : public QObject {
    Q_OBJECT
public:
    explicit SearchKeywords(QString file, QObject* parent = nullptr);
    ~SearchKeywords() override;

    QString file() const { return m_file; }
    // The code page of lines that are not UTF-8 (a file of an older system).
    void setFileCodePage(const char* codePage) { m_codePage = codePage; }

    // The box shows the keywords as its drop-down list from now on; its typed text stays its own.
    void attach(QComboBox* box);

    // Records a searched text at the end of the file unless it holds it already (only A to Z
    // compared without case), then shows the list. False, and told, when the file could not be
    // read or written; an unreadable file is left as it is.
    bool AddKeyword(const QString& text);
    // Reads the file and gives its keywords to every box; the boxes' typed texts stay.
    void LoadKeywordLists();
    // Empties the file, the lists and the typed texts of every box. False when the file could
    // not be emptied (it is told, and the lists show what the file still holds).
    bool ClearKeywords();
    // The same, as the cleaning of private records calls it.
    bool Clear() { return ClearKeywords(); }

    // The keywords in the file's order, as last read or written.
    QStringList keywords() const { return m_keywords; }
    // The sorted list the boxes show.
    QAbstractItemModel* listModel() const;

signals:
    void keywordsChanged();

private:
    void show(const QStringList& keywords);

    QString m_file;
    const char* m_codePage = "windows-1252";
    QStringList m_keywords;
    KeywordListModel* m_model;
    QList<QPointer<QComboBox>> m_boxes;
};
