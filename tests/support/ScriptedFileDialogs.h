// Common dialogs answered from a script: each dialog takes the next answer of its kind (cancel
// when the script is used up); every caption asked is recorded with what the dialog was offered.
#pragma once

#include "platform/FileDialogs.h"

#include <deque>

class ScriptedFileDialogs : public FileDialogs {
public:
    std::deque<QStringList> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<QString> folderAnswers;
    std::deque<QString> textAnswers;  // a null QString cancels
    QStringList asked;                // "caption|what was offered"
    QStringList hiddenListed;         // the captions of the open-file dialogs that list hidden files

    QStringList openFiles(QWidget*, const QString& caption, const QString& folder, const QString&,
                          HiddenFiles hidden = HiddenFiles::Left) override
    {
        asked << caption + '|' + folder;
        if (hidden == HiddenFiles::Listed)
            hiddenListed << caption;
        return take(openAnswers);
    }
    QString saveFile(QWidget*, const QString& caption, const QString& suggestedPath, const QString&, bool) override
    {
        asked << caption + '|' + suggestedPath;
        return take(saveAnswers);
    }
    QString folder(QWidget*, const QString& caption, const QString& start) override
    {
        asked << caption + '|' + start;
        return take(folderAnswers);
    }
    bool inputText(QWidget*, const QString& caption, const QString& label, QString* text) override
    {
        asked << caption + '|' + label;
        const QString answer = take(textAnswers);
        if (answer.isNull())
            return false;
        if (text)
            *text = answer;
        return true;
    }

private:
    template <typename T>
    static T take(std::deque<T>& answers)
    {
        if (answers.empty())
            return T();
        T answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
};
