#include "options/PageCopies.h"

#include "platform/Engine.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <unistd.h>

namespace {
constexpr int kTitleCharacters = 8;
constexpr int kMaxCopySuffix = 100000;
// The folder's name; QTemporaryDir puts six letters or digits in place of the X's.
constexpr const char* kFolderPrefix = "orvex-pages-";
constexpr const char* kFolderTemplate = "orvex-pages-XXXXXX";

// The document as markup, with its declared character set made UTF-8, which is how the copy is
// written. Runs in the shell's own script world, so it works with the page's scripts off.
const char* const kSerializeScript = R"JS((function () {
  var root = document.documentElement;
  if (!root) return "";
  var copy = root.cloneNode(true);
  var metas = copy.querySelectorAll("meta[charset], meta[http-equiv]");
  for (var i = 0; i < metas.length; ++i) {
    var m = metas[i];
    if (m.hasAttribute("charset")) m.setAttribute("charset", "utf-8");
    else if ((m.getAttribute("http-equiv") || "").toLowerCase() === "content-type")
      m.setAttribute("content", "text/html; charset=utf-8");
  }
  var doctype = document.doctype ? new XMLSerializer().serializeToString(document.doctype) + "\n" : "";
  return doctype + copy.outerHTML;
})())JS";
}  // namespace

QString SafeFileName(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (QStringLiteral(" \\/:*?\"<>|").contains(c))
            c = QLatin1Char('-');
    return out;
}

QString EditCopyPath(const QString& folder, const QString& title, const std::function<bool(const QString&)>& exists)
{
    QString start = title.left(kTitleCharacters);
    if (!start.isEmpty() && start.back().isHighSurrogate())
        start.chop(1);
    // A file name cannot hold a NUL or be only dots; an untitled page gets a name of its own.
    start.remove(QChar(0));
    QString name = SafeFileName(start);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("page");
    const QString base = QDir(folder).filePath(name);
    QString path = base + QStringLiteral(".htm");
    for (int n = 1; exists(path) && n < kMaxCopySuffix; ++n)
        path = base + QStringLiteral("[%1].htm").arg(n);
    return path;
}

QString LocalPathOfURL(const QString& address)
{
    const QUrl url(address);
    if (!url.isLocalFile())
        return QString();
    const QString path = url.toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

bool IsPageCopiesFolderName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("\\A%1[A-Za-z0-9]{6}\\z").arg(QLatin1String(kFolderPrefix)));
    return pattern.match(name).hasMatch();
}

QStringList RemoveStaleCopyFolders(const QString& temporaryFolder, const QDateTime& unusedSince, const QString& keep)
{
    QStringList removed;
    if (temporaryFolder.isEmpty())
        return removed;
    const QString kept = keep.isEmpty() ? QString() : QFileInfo(keep).absoluteFilePath();
    const QDir dir(temporaryFolder);
    // Links are listed as themselves, so that a link named like a folder of copies is passed over.
    const QStringList names = dir.entryList({QLatin1String(kFolderPrefix) + QLatin1Char('*')},
                                            QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    const uint user = ::getuid();
    for (const QString& name : names) {
        if (!IsPageCopiesFolderName(name))
            continue;
        const QFileInfo info(dir.filePath(name));
        if (info.isSymLink() || !info.isDir() || info.ownerId() != user)
            continue;
        if (info.absoluteFilePath() == kept)
            continue;
        // A copy written or removed changes the folder: one unchanged that long is not in use.
        if (!(info.lastModified() < unusedSince))
            continue;
        // Links inside are removed as links; what they point to stays.
        if (QDir(info.absoluteFilePath()).removeRecursively())
            removed << name;
    }
    return removed;
}

// One copy waiting for its page: it ends when the copy is written, the page goes, or the wait is
// over, whichever comes first, and calls its `done` once.
class PageCopies::Request : public QObject {
public:
    Request(PageCopies* owner, Engine* engine, std::function<void(const PageCopy&)> done)
        : QObject(owner), m_owner(owner), m_engine(engine), m_done(std::move(done))
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { finish({QString(), CopyFailure::NotLoaded}); });
        connect(engine, &QObject::destroyed, this, [this] { finish({QString(), CopyFailure::Closed}); });
        m_timer.start(owner->loadWaitMs());
    }

    void step()
    {
        if (!m_done)
            return;
        if (!m_engine) {
            finish({QString(), CopyFailure::Closed});
            return;
        }
        if (!m_engine->busy()) {
            saveNow();
            return;
        }
        // The copy is of the whole page: it is taken once the page has finished loading.
        connect(m_engine, &Engine::documentComplete, this, [this] { step(); }, Qt::SingleShotConnection);
    }

private:
    void saveNow()
    {
        const QString title = m_engine->locationName();
        QPointer<Request> self(this);
        m_engine->runShellScript(QString::fromLatin1(kSerializeScript), [self, title](const QVariant& value) {
            if (!self || !self->m_done)
                return;
            const QString folder = self->m_owner->folder();
            if (value.typeId() != QMetaType::QString || folder.isEmpty()) {
                self->finish({QString(), CopyFailure::NotSaved});
                return;
            }
            const QString path = EditCopyPath(folder, title, [](const QString& p) { return QFileInfo::exists(p); });
            if (WriteFileAtomically(path, value.toString().toUtf8()).ok())
                self->finish({path, CopyFailure::None});
            else
                self->finish({QString(), CopyFailure::NotSaved});
        });
    }

    void finish(const PageCopy& copy)
    {
        if (!m_done)
            return;
        m_timer.stop();
        const auto done = std::move(m_done);
        m_done = nullptr;
        deleteLater();
        done(copy);
    }

    PageCopies* m_owner;
    QPointer<Engine> m_engine;
    std::function<void(const PageCopy&)> m_done;
    QTimer m_timer;
};

PageCopies::PageCopies(QString folder, QObject* parent) : QObject(parent), m_folder(std::move(folder)) {}

// The requests still waiting go with this object as its children, without a word: the program is
// ending. The folder of this run goes with its QTemporaryDir.
PageCopies::~PageCopies() = default;

void PageCopies::save(Engine* engine, std::function<void(const PageCopy& copy)> done)
{
    if (!engine) {
        done({QString(), CopyFailure::Closed});
        return;
    }
    (new Request(this, engine, std::move(done)))->step();
}

QString PageCopies::ownFolder() const
{
    return m_ownFolder && m_ownFolder->isValid() ? m_ownFolder->path() : QString();
}

void PageCopies::removeOwnFolder()
{
    m_closed = true;
    // The program is ending: the copies still waiting end without a word.
    for (QObject* child : children())
        if (auto* request = dynamic_cast<Request*>(child))
            delete request;
    m_ownFolder.reset();
}

void PageCopies::removeStaleFolders()
{
    const QDateTime unusedSince = QDateTime::currentDateTimeUtc().addSecs(-kStaleFolderSeconds);
    RemoveStaleCopyFolders(QDir::tempPath(), unusedSince, ownFolder());
}

QString PageCopies::folder()
{
    if (m_closed)
        return QString();
    if (!m_folder.isEmpty()) {
        QDir().mkpath(m_folder);
        return m_folder;
    }
    // The shared temporary folder is open to every user: the copies go to a folder of this run
    // that only this user can enter, so that no one can put a link where a copy is written. It
    // goes when the program ends: a program still reading a copy then loses it.
    if (!m_ownFolder)
        m_ownFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + QLatin1String(kFolderTemplate));
    return m_ownFolder->isValid() ? m_ownFolder->path() : QString();
}
