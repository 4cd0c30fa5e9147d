// The pages kept across runs: "pages.dat" lists the pages open now, so that they can come back
// after a crash or after a saved exit; the exit decision saves, drops or asks. The recent pages
// ("recents.dat") live in RecentPages. Both files are CR LF text, written atomically and read
// leniently.
#pragma once

#include "platform/SafeFile.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class PageManager;
class Prompts;
class QWidget;
class RecentPages;

// ---------------------------------------------------------------------------------------------
// The file formats

namespace SessionLimits {
// Longer than any address the engine takes (2 MiB), even in UTF-8: a longer line was never
// written by the program and reads as damaged.
inline constexpr qsizetype kMaxLineBytes = 8 * 1024 * 1024;
// The restore opens at most this many pages at once; the others stay listed in "pages.dat".
inline constexpr int kMaxPagesOpenedAtOnce = 100;
// A "pages.dat" listing more pages than this is not one the program wrote: it is left alone.
inline constexpr int kMaxListedPages = 100000;
// The largest "pages.dat" read (room for many addresses at the engine's limit).
inline constexpr qint64 kMaxPagesFileBytes = 256LL * 1024 * 1024;
// The newest lines kept of a "recents.dat" that grew by hand.
inline constexpr int kMaxRecentLines = 1000;
// The program keeps this many recent pages.
inline constexpr int kMaxRecentPairs = 25;
}  // namespace SessionLimits

// What a list file held. A file that could not be read (not a regular file, too large, refused
// by the system) must be left as it is: writing the list over it would lose what it holds.
struct LinesRead {
    FileStatus status = FileStatus::Missing;
    QString error;       // the reason, when it could not be read
    QStringList lines;
    int damaged = 0;     // lines that read as empty: NUL bytes, or longer than kMaxLineBytes
    QByteArray bytes;    // the file as read, when it had damaged lines
    bool readable() const { return status == FileStatus::Ok || status == FileStatus::Missing; }
};

// The lines of a file (line ends as ForEachLine takes them). Each line is UTF-8, or Latin-1 when
// it is not valid UTF-8 (a file from an older system); a damaged line reads as empty, so that
// the lines around it keep their places. `keep` is the most lines returned: the first ones, or
// with `fromEnd` the last ones, dropped in pairs from the front.
LinesRead ReadLines(const QString& path, int keep, bool fromEnd, qint64 maxBytes = kMaxDataFileBytes);
// The same for the bytes of a file that could be read.
LinesRead ParseLines(const QByteArray& bytes, int keep, bool fromEnd);
// The text of a list: each line ended by CR LF, UTF-8; a line break inside an entry becomes a
// space, so that one entry is always one line.
QByteArray SerializeLines(const QStringList& lines);
// Replaces the file with the lines, atomically: a crash or a full disk leaves the old file.
bool WriteLines(const QString& path, const QStringList& lines);

// The addresses of "pages.dat": non-empty lines without control characters, spaces around them
// dropped, every one of them. Blank lines are no pages; the other lines that are no address
// (control characters, NUL bytes, over-long) count as damaged. More than kMaxListedPages
// addresses make the file too large.
struct PageListRead {
    FileStatus status = FileStatus::Missing;
    QString error;
    QStringList pages;
    int damaged = 0;
    QByteArray bytes;  // the file as read, kept aside when it had damaged lines
    bool readable() const { return status == FileStatus::Ok || status == FileStatus::Missing; }
};
PageListRead ReadPageList(const QString& path);
// The same for the bytes of a file that could be read (Ok, or TooLarge for too many pages).
PageListRead ParsePageList(const QByteArray& bytes);
// Tells the user that damaged lines of the file were skipped, and keeps the file as it was
// beside it ("<name>.damaged"), so that the next write of the list loses nothing for good.
void ReportDamagedLines(const QString& path, const QByteArray& bytes, int damaged);

// ---------------------------------------------------------------------------------------------
// The exit dialog's answer

struct ExitAnswer {
    enum class Button { Yes, No, Cancel };
    Button button = Button::Cancel;
    int actionWhenExit = 0;  // the checked choice: 0 ask, 1 save, 2 exit directly
};

// ---------------------------------------------------------------------------------------------

class SessionFiles : public QObject {
    Q_OBJECT
public:
    SessionFiles(PageManager& pages, Prompts& prompts, const QString& profileFolder, QObject* parent = nullptr);
    ~SessionFiles() override;

    QString pagesFile() const { return m_pagesFile; }
    // While the start-up restore runs, the list it took from "pages.dat" is kept here, so that a
    // crash before the restored pages are listed again loses nothing.
    QString restoreFile() const { return m_restoreFile; }
    RecentPages& recent() const { return *m_recent; }

    // Reads the settings the recent pages follow (part of the main window's settings load).
    void LoadSettings();

    // The window goes: pages closed after this record nothing.
    void stopFollowingPages();

    // Writes "pages.dat" from the open pages, the active one first, unless shutting down.
    void SavePageList();
    void ClearPageList();
    // The start-up step: reopens the pages of the last run, asking first after a crash. At most
    // kMaxPagesOpenedAtOnce open; the user is told how many more there were, and those stay in
    // "pages.dat" after the open pages until the user drops the list at exit.
    void RestoreLastPages();
    // The saved pages the restore did not open; listed after the open pages.
    QStringList unopenedPages() const { return m_unopened; }
    // The close query: saves, drops or asks about the open pages. False keeps the window open.
    bool FormCloseQuery(bool saveAndExit, QWidget* window);
    // A shutdown step: every open page is recorded as a recent page and the list is saved.
    void StoreRecentPages();

    // Shows the exit dialog; tests answer it themselves.
    void setExitDialog(std::function<ExitAnswer(QWidget*)> dialog) { m_exitDialog = std::move(dialog); }

private:
    bool mayWritePageList() const;
    void writePageList(const QStringList& addresses);

    PageManager& m_pages;
    Prompts& m_prompts;
    QString m_pagesFile;
    QString m_restoreFile;
    std::unique_ptr<RecentPages> m_recent;
    std::function<ExitAnswer(QWidget*)> m_exitDialog;
    // "pages.dat" belongs to the last run until the restore has taken its list.
    bool m_restoreTaken = false;
    // Saved pages beyond those the restore opened.
    QStringList m_unopened;
    // "pages.dat" could not be read: it is left as it was for the whole run.
    bool m_pagesFileKept = false;
};
