#include "options/PageCopies.h"

#include "platform/Engine.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

namespace {
constexpr int kTitleCharacters = 8;
constexpr int kMaxCopySuffix = 100000;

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

PageCopies::PageCopies(QString folder, QObject* parent) : QObject(parent), m_folder(std::move(folder)) {}

PageCopies::~PageCopies() = default;

void PageCopies::save(Engine* engine, std::function<void(const QString& path)> done)
{
    saveWhenLoaded(engine, std::move(done));
}

void PageCopies::saveWhenLoaded(QPointer<Engine> engine, std::function<void(const QString&)> done)
{
    if (!engine) {
        done(QString());
        return;
    }
    if (!engine->busy()) {
        saveNow(engine, std::move(done));
        return;
    }
    // The copy is of the whole page: it is taken once the page has finished loading.
    connect(engine, &Engine::documentComplete, this,
            [this, engine, done = std::move(done)] { saveWhenLoaded(engine, done); }, Qt::SingleShotConnection);
}

void PageCopies::saveNow(QPointer<Engine> engine, std::function<void(const QString&)> done)
{
    const QString title = engine->locationName();
    QPointer<PageCopies> self(this);
    engine->runShellScript(QString::fromLatin1(kSerializeScript), [self, title, done](const QVariant& value) {
        if (!self)
            return;
        const QString folder = self->folder();
        if (value.typeId() != QMetaType::QString || folder.isEmpty()) {
            done(QString());
            return;
        }
        const QString path = EditCopyPath(folder, title, [](const QString& p) { return QFileInfo::exists(p); });
        done(WriteFileAtomically(path, value.toString().toUtf8()).ok() ? path : QString());
    });
}

QString PageCopies::folder()
{
    if (!m_folder.isEmpty()) {
        QDir().mkpath(m_folder);
        return m_folder;
    }
    // The shared temporary folder is open to every user: the copies go to a folder of this run
    // that only this user can enter, so that no one can put a link where a copy is written.
    if (!m_ownFolder) {
        m_ownFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/orvex-pages-XXXXXX"));
        // The programs read the copies after this one may have ended.
        m_ownFolder->setAutoRemove(false);
    }
    return m_ownFolder->isValid() ? m_ownFolder->path() : QString();
}
