// The common dialogs of the program: choose files to open, a file to save, a folder, or type a
// line of text. Tests answer them from a script.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Whether an open-file dialog lists hidden files and folders ("~/.config", dot folders).
enum class HiddenFiles { Left, Listed };

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Empty when cancelled. `filter` is in QFileDialog's form ("Pages (*.html *.htm)").
    virtual QStringList openFiles(QWidget* parent, const QString& caption, const QString& folder,
                                  const QString& filter, HiddenFiles hidden = HiddenFiles::Left) = 0;
    // Empty when cancelled. With `confirmOverwrite` an existing file is asked about first.
    virtual QString saveFile(QWidget* parent, const QString& caption, const QString& suggestedPath,
                             const QString& filter, bool confirmOverwrite = true) = 0;
    // Empty when cancelled.
    virtual QString folder(QWidget* parent, const QString& caption, const QString& start) = 0;
    // False when cancelled; `text` holds the typed line.
    virtual bool inputText(QWidget* parent, const QString& caption, const QString& label, QString* text) = 0;
};

class QtFileDialogs : public FileDialogs {
public:
    QStringList openFiles(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                          HiddenFiles hidden = HiddenFiles::Left) override;
    QString saveFile(QWidget* parent, const QString& caption, const QString& suggestedPath, const QString& filter,
                     bool confirmOverwrite = true) override;
    QString folder(QWidget* parent, const QString& caption, const QString& start) override;
    bool inputText(QWidget* parent, const QString& caption, const QString& label, QString* text) override;
};
