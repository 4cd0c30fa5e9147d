#include "platform/FileDialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

QStringList QtFileDialogs::openFiles(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter, HiddenFiles hidden)
{
    if (hidden == HiddenFiles::Left)
        return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString QtFileDialogs::saveFile(QWidget* parent, const QString& caption, const QString& suggestedPath,
                                const QString& filter, bool confirmOverwrite)
{
    const QFileDialog::Options options = confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
    return QFileDialog::getSaveFileName(parent, caption, suggestedPath, filter, nullptr, options);
}

QString QtFileDialogs::folder(QWidget* parent, const QString& caption, const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, caption, start);
}

bool QtFileDialogs::inputText(QWidget* parent, const QString& caption, const QString& label, QString* text)
{
    bool ok = false;
    const QString typed = QInputDialog::getText(parent, caption, label, QLineEdit::Normal, text ? *text : QString(), &ok);
    if (ok && text)
        *text = typed;
    return ok;
}
