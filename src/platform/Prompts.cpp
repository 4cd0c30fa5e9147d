#include "platform/Prompts.h"

#include <QMessageBox>

namespace {
constexpr const char* kCaption = "Orvex Browser";
}

bool MessageBoxPrompts::askYesNo(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kCaption), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxPrompts::inform(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Information, QString::fromLatin1(kCaption), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

void MessageBoxPrompts::warn(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kCaption), text, QMessageBox::Ok, parent);
    box.exec();
}
