// The pages kept across runs: "pages.dat" lists the pages open now, so that they can come back
// after a crash or after a saved exit; the exit decision saves, drops or asks. The recent pages
// ("recents.dat") live in RecentPages. Both files are CR LF text, written atomically and read
// leniently.
#pragma once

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
// A line longer than this was never written by the program (an address or a title): it reads
// as an empty line, so that the lines around it keep their places.
inline constexpr qsizetype kMaxLineBytes = 64 * 1024;
// More pages than this never come back from one "pages.dat": a damaged file must not open
// thousands of engines.
inline constexpr int kMaxSavedPages = 100;
// The newest lines kept of a "recents.dat" that grew by hand.
inline constexpr int kMaxRecentLines = 1000;
// The program keeps this many recent pages.
inline constexpr int kMaxRecentPairs = 25;
// Reading stops after this much of a file.
inline constexpr qint64 kMaxScanBytes = 256LL * 1024 * 1024;
}  // namespace SessionLimits

// The lines of a file ended by CR LF (or LF alone); a last line without its end counts too.
// Each line is UTF-8, or Latin-1 when it is not valid UTF-8 (a file from an older system); a
// line holding NUL bytes or longer than kMaxLineBytes reads as empty. `keep` is the most lines
// returned: the first ones, or with `fromEnd` the last ones, dropped in pairs from the front.
// False when the file cannot be opened.
bool ReadLines(const QString& path, QStringList* lines, int keep, bool fromEnd);
// The text of a list: each line ended by CR LF, UTF-8; a line break inside an entry becomes a
// space, so that one entry is always one line.
QByteArray SerializeLines(const QStringList& lines);
// Replaces the file with the lines, atomically: a crash leaves the old file or the new one.
bool WriteLines(const QString& path, const QStringList& lines);

// The addresses of "pages.dat": non-empty lines without control characters, spaces around them
// dropped, at most kMaxSavedPages.
QStringList ReadPageList(const QString& path, bool* exists = nullptr);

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

    // Writes "pages.dat" from the open pages, the active one first, unless shutting down.
    void SavePageList();
    void ClearPageList();
    // The start-up step: reopens the pages of the last run, asking first after a crash.
    void RestoreLastPages();
    // The close query: saves, drops or asks about the open pages. False keeps the window open.
    bool FormCloseQuery(bool saveAndExit, QWidget* window);
    // A shutdown step: every open page is recorded as a recent page and the list is saved.
    void StoreRecentPages();

    // Shows the exit dialog; tests answer it themselves.
    void setExitDialog(std::function<ExitAnswer(QWidget*)> dialog) { m_exitDialog = std::move(dialog); }

private:
    bool mayWritePageList() const;

    PageManager& m_pages;
    Prompts& m_prompts;
    QString m_pagesFile;
    QString m_restoreFile;
    std::unique_ptr<RecentPages> m_recent;
    std::function<ExitAnswer(QWidget*)> m_exitDialog;
    // "pages.dat" belongs to the last run until the restore has taken its list.
    bool m_restoreTaken = false;
};
