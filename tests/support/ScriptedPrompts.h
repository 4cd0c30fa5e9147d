// Message boxes answered from a script: each question takes the next answer (No when the script
// is used up); every text asked or shown is recorded, notices and warnings apart.
#pragma once

#include "platform/Prompts.h"

#include <QStringList>
#include <deque>

class ScriptedPrompts : public Prompts {
public:
    std::deque<bool> answers;
    QStringList questions;
    QStringList notices;
    QStringList warnings;

    bool askYesNo(QWidget*, const QString& text) override
    {
        questions << text;
        if (answers.empty())
            return false;
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void inform(QWidget*, const QString& text) override { notices << text; }
    void warn(QWidget*, const QString& text) override { warnings << text; }
};
