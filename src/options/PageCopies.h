// Copies of web pages saved for other programs (an HTML editor, a mail with the page attached):
// the page's markup once it has loaded, written in UTF-8 to a folder of this run that only this
// user can enter, under a name made from its title. The folder goes when the program ends; the
// folders that earlier runs left behind go at a later start.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Engine;
class QTemporaryDir;

// The name of a folder of copies in the temporary folder: "orvex-pages-" and six letters or digits.
bool IsPageCopiesFolderName(const QString& name);
// Removes the folders of copies in `temporaryFolder` that earlier runs left: only folders of that
// name (never a link), owned by this user, not changed since `unusedSince`, and never `keep`.
// The names of the folders removed.
QStringList RemoveStaleCopyFolders(const QString& temporaryFolder, const QDateTime& unusedSince,
                                   const QString& keep = QString());

// Why a copy was not made.
enum class CopyFailure {
    None,
    NotLoaded,  // the page did not finish loading in the time given
    Closed,     // the page was closed while the copy waited
    NotSaved,   // the markup could not be had or the disk refused it
};

struct PageCopy {
    QString path;  // empty without a copy
    CopyFailure failure = CopyFailure::None;
};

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
    // How long a copy waits for its page to finish loading.
    static constexpr int kDefaultLoadWaitMs = 30000;
    // A folder of copies unchanged for this long belongs to a run that has ended.
    static constexpr qint64 kStaleFolderSeconds = 24 * 60 * 60;

    // Copies go to `folder`; none: a folder of this run in the temporary folder, private to the
    // user, removed with this object.
    explicit PageCopies(QString folder = QString(), QObject* parent = nullptr);
    ~PageCopies() override;

    // Saves the engine's page once it has finished loading, waiting at most the load wait; `done`
    // is called once, with the file or with why there is none; not at all for a copy still
    // waiting when the folder is removed at exit.
    void save(Engine* engine, std::function<void(const PageCopy& copy)> done);

    int loadWaitMs() const { return m_loadWaitMs; }
    void setLoadWaitMs(int ms) { m_loadWaitMs = ms; }
    // The load wait in whole seconds, as the user is told it.
    int loadWaitSeconds() const { return (m_loadWaitMs + 999) / 1000; }

    // The folder of this run's copies, once one was made.
    QString ownFolder() const;
    // Removes this run's folder with its copies; the copies still waiting end without calling
    // back, and no copy is made after this.
    void removeOwnFolder();
    // Removes the folders of copies that earlier runs left in the temporary folder.
    void removeStaleFolders();

private:
    class Request;
    QString folder();

    QString m_folder;
    std::unique_ptr<QTemporaryDir> m_ownFolder;
    int m_loadWaitMs = kDefaultLoadWaitMs;
    bool m_closed = false;
};
