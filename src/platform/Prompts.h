// Message boxes of the program: caption "Orvex Browser", a question with Yes and No, or a notice
// or warning with OK. Tests answer them from a script.
#pragma once

#include <QString>

class QWidget;

class Prompts {
public:
    virtual ~Prompts() = default;
    // Question icon, Yes and No. True for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& text) = 0;
    // Information icon, OK.
    virtual void inform(QWidget* parent, const QString& text) = 0;
    // Warning icon, OK: the user's request cannot be carried out as it stands.
    virtual void warn(QWidget* parent, const QString& text) = 0;
};

class MessageBoxPrompts : public Prompts {
public:
    bool askYesNo(QWidget* parent, const QString& text) override;
    void inform(QWidget* parent, const QString& text) override;
    void warn(QWidget* parent, const QString& text) override;
};
