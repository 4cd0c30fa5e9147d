// Message boxes answered from a script: each question takes the next answer (No when the script
// is used up); every text asked or shown is recorded.
#pragma once

#include "platform/Prompts.h"

#include <QStringList>
#include <deque>

class ScriptedPrompts : public Prompts {
public:
    std::deque<bool> answers;
    QStringList questions;
    QStringList notices;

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
};
