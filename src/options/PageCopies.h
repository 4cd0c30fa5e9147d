// Copies of web pages saved for other programs (an HTML editor, a mail with the page attached):
// the page's markup once it has loaded, written in UTF-8 to a folder of this run that only this
// user can enter, under a name made from its title.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class Engine;
class QTemporaryDir;

// Every space, backslash, slash, colon, asterisk, question mark, double quote, less-than,
// greater-than or vertical bar becomes "-".
QString SafeFileName(const QString& text);
// The file a web page is saved to: the first 8 characters of the title made safe, with "[1]",
// "[2]", ... added while a file of that name exists in the folder.
QString EditCopyPath(const QString& folder, const QString& title, const std::function<bool(const QString&)>& exists);
// The local file a page's address names, when it is a file: address of an existing file.
QString LocalPathOfURL(const QString& address);

class PageCopies : public QObject {
    Q_OBJECT
public:
    // Copies go to `folder`; none: a folder of this run in the temporary folder, private to the user.
    explicit PageCopies(QString folder = QString(), QObject* parent = nullptr);
    ~PageCopies() override;

    // Saves the engine's page once it has finished loading; `done` gets the file, or an empty
    // path when no copy could be made (the page went, the disk refused).
    void save(Engine* engine, std::function<void(const QString& path)> done);

private:
    void saveWhenLoaded(QPointer<Engine> engine, std::function<void(const QString&)> done);
    void saveNow(QPointer<Engine> engine, std::function<void(const QString&)> done);
    QString folder();

    QString m_folder;
    std::unique_ptr<QTemporaryDir> m_ownFolder;
};
