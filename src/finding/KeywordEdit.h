// The edit field of a keyword box. It tells of Enter however the key reaches it: the box and its
// completer hand the keys typed in the box to their edit field directly, past any event filter
// on the field, so only the field's own key handling sees every one of them.
#pragma once

#include <QLineEdit>

class QComboBox;

class KeywordEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // Gives the box a keyword edit field and answers it.
    static KeywordEdit* into(QComboBox* box);

signals:
    // Enter or Return, with the keys held with it. The key goes no further.
    void enterPressed(Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
