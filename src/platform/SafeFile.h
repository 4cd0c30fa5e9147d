// The one way the program reads and replaces its own files. Writes are atomic and checked to the
// last byte; reads take regular files only, never block and never read without bound. Files,
// links and hand-overs are outside data until read.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

enum class FileStatus {
    Ok,
    Missing,      // nothing at the path (a read of a missing file is an empty file to most callers)
    NotRegular,   // a device, a FIFO, a folder, a socket, a dangling link: left alone
    TooLarge,     // a read: the file is over the bound; `bytes` holds its first `maxBytes`
    Failed,       // the system refused (permissions, a full disk, an I/O error)
};

struct FileReadResult {
    FileStatus status = FileStatus::Missing;
    QByteArray bytes;
    QString error;  // the system's reason, for the message
    bool ok() const { return status == FileStatus::Ok; }
};

struct FileWriteResult {
    FileStatus status = FileStatus::Failed;
    QString error;
    bool ok() const { return status == FileStatus::Ok; }
};

// Reads the whole file when it is a regular file (a link to one counts) of at most `maxBytes`.
// Opening never waits (a FIFO is refused, not read).
FileReadResult ReadRegularFile(const QString& path, qint64 maxBytes);

// Replaces the file with `bytes`: a temporary file beside it is written, every byte checked,
// synced to the disk and only then renamed over the target, so a crash or a full disk leaves the
// old file whole. A link is written through to the regular file it names; anything that is not a
// regular file (a device, a FIFO, a dangling link) is refused and left as it is. The folder is
// made when missing. A failure goes to the file-problem handler as well as to the caller.
FileWriteResult WriteFileAtomically(const QString& path, const QByteArray& bytes);
// The same for many new files at once (an import), without the two syncs of each file (which
// made ten thousand files take minutes): the caller syncs each folder once after the last file
// (SyncFolder). What is replaced is never written this way.
FileWriteResult WriteFileAtomicallySyncLater(const QString& path, const QByteArray& bytes);
// Makes the names written into a folder lasting; false with the system's reason.
bool SyncFolder(const QString& path, QString* error = nullptr);

// Whether anything is at the path: a file, a folder, a device, a link (a dangling one too).
bool EntryExists(const QString& path);

// Makes a new, empty regular file at the path and never opens what is there: an entry of any
// kind at the path (a link, even a dangling one, included) fails the call with Failed and
// EEXIST's reason, so nothing is ever written through a link. `existed` tells that case apart.
FileWriteResult CreateNewFile(const QString& path, bool* existed = nullptr);

// The write helper's temporary files are "name.tmp-PID-N" beside the file they replace. A
// process killed while writing leaves its temporary file; this removes those in the folder and
// the folders inside it (not those in `skip`, never through a link) whose process no longer
// runs. A file of a running process, and of this one while it writes, is left. Returns how many
// were removed.
int RemoveStaleTemporaryFiles(const QString& folder, const QStringList& skip = {});
// The process id of a temporary file's name, or 0 when the name is not one of them.
qint64 TemporaryFileProcess(const QString& fileName);

// Where failures to keep a file are told to the user. The handler is called at most once per
// file and run (a full disk must not become a storm of messages); with none set, they go to the
// log. `message` is in the program's words, naming the file and the system's reason.
using FileProblemHandler = std::function<void(const QString& path, const QString& message)>;
void SetFileProblemHandler(FileProblemHandler handler);
// Reports a problem with a file (a damaged part skipped, a file that could not be saved).
void ReportFileProblem(const QString& path, const QString& message);
// Forgets which files were reported (tests).
void ResetFileProblemReports();

// The usual limit for the program's small data files (lists, settings, the registry).
inline constexpr qint64 kMaxDataFileBytes = 64LL * 1024 * 1024;
