#include "finding/KeywordEdit.h"

#include <QComboBox>
#include <QKeyEvent>

KeywordEdit* KeywordEdit::into(QComboBox* box)
{
    auto* edit = new KeywordEdit(box);
    box->setEditable(true);
    box->setLineEdit(edit);
    return edit;
}

void KeywordEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit enterPressed(event->modifiers());
        return;
    }
    QLineEdit::keyPressEvent(event);
}
