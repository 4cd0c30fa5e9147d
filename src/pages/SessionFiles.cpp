#include "pages/SessionFiles.h"

#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "app/TextHelpers.h"
#include "mainwindow/MessageTexts.h"
#include "pages/MainWindowView.h"
#include "pages/PageManager.h"
#include "pages/RecentPages.h"
#include "pages/TabButton.h"
#include "pages/TfrmExit.h"
#include "pages/TfrmPage.h"
#include "platform/Prompts.h"

#include <QFile>
#include <QMdiArea>
#include <QSaveFile>
#include <QStringDecoder>
#include <deque>

namespace {
constexpr qint64 kChunkBytes = 64 * 1024;

QString decodeLine(const QByteArray& raw)
{
    if (raw.contains('\0'))
        return QString();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(raw);
    if (utf8.hasError())
        return QString::fromLatin1(raw);
    return text;
}

bool isBlank(const QString& address)
{
    return address.isEmpty() || address == QLatin1String("about:blank");
}

bool hasControlCharacters(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}
}  // namespace

bool ReadLines(const QString& path, QStringList* lines, int keep, bool fromEnd)
{
    lines->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;

    std::deque<QString> kept;
    QByteArray pending;
    bool overlong = false;
    bool full = false;
    // Takes one finished line; false once no more lines are wanted.
    auto finish = [&] {
        if (pending.endsWith('\r'))
            pending.chop(1);
        kept.push_back(overlong ? QString() : decodeLine(pending));
        pending.clear();
        overlong = false;
        if (qsizetype(kept.size()) > keep) {
            if (!fromEnd) {
                kept.pop_back();
                full = true;
                return false;
            }
            // Whole pairs go from the front, so that the pairs counted from the start stay pairs.
            kept.pop_front();
            if (!kept.empty())
                kept.pop_front();
        }
        return true;
    };

    qint64 scanned = 0;
    while (!full && scanned < SessionLimits::kMaxScanBytes) {
        const QByteArray chunk = file.read(kChunkBytes);
        if (chunk.isEmpty())
            break;
        scanned += chunk.size();
        qsizetype from = 0;
        while (from < chunk.size()) {
            const qsizetype nl = chunk.indexOf('\n', from);
            const qsizetype end = nl < 0 ? chunk.size() : nl;
            if (!overlong) {
                pending.append(chunk.constData() + from, end - from);
                // One byte more for the CR of the line end.
                if (pending.size() > SessionLimits::kMaxLineBytes + 1) {
                    overlong = true;
                    pending.clear();
                }
            }
            if (nl < 0)
                break;
            if (!finish())
                break;
            from = nl + 1;
        }
    }
    if (!full && (!pending.isEmpty() || overlong))
        finish();
    for (QString& line : kept)
        lines->append(std::move(line));
    return true;
}

QByteArray SerializeLines(const QStringList& lines)
{
    QByteArray out;
    for (QString line : lines) {
        for (QChar& c : line)
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
                c = QLatin1Char(' ');
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}

bool WriteLines(const QString& path, const QStringList& lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = SerializeLines(lines);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QStringList ReadPageList(const QString& path, bool* exists)
{
    if (exists)
        *exists = QFile::exists(path);
    QStringList lines;
    // Blank and damaged lines do not count against the limit: read a margin beyond it.
    ReadLines(path, &lines, SessionLimits::kMaxSavedPages * 20, false);
    QStringList pages;
    for (const QString& line : std::as_const(lines)) {
        const QString address = line.trimmed();
        if (address.isEmpty() || hasControlCharacters(address))
            continue;
        pages << address;
        if (pages.size() == SessionLimits::kMaxSavedPages)
            break;
    }
    return pages;
}

// ---------------------------------------------------------------------------------------------

SessionFiles::SessionFiles(PageManager& pages, Prompts& prompts, const QString& profileFolder, QObject* parent)
    : QObject(parent),
      m_pages(pages),
      m_prompts(prompts),
      m_pagesFile(profileFolder + QStringLiteral("pages.dat")),
      m_restoreFile(profileFolder + QStringLiteral("pages.dat.restoring")),
      m_recent(std::make_unique<RecentPages>(pages, prompts, profileFolder + QStringLiteral("recents.dat"))),
      m_exitDialog(&TfrmExit::Ask)
{
}

SessionFiles::~SessionFiles() = default;

void SessionFiles::LoadSettings()
{
    m_recent->LoadSettings();
}

bool SessionFiles::mayWritePageList() const
{
    return m_restoreTaken && !m_pages.view().shuttingDown();
}

void SessionFiles::SavePageList()
{
    if (!mayWritePageList())
        return;
    QStringList addresses;
    for (TfrmPage* page : m_pages.pagesInZOrder()) {
        // The page's own closing flag, not the bulk-close flag: the pages that stay open after
        // closing several are still listed.
        // A script address is never run again by a restore.
        if (page->closingFlag() || isBlank(page->address()) || IsScriptAddress(page->address()))
            continue;
        addresses << page->address();
    }
    WriteLines(m_pagesFile, addresses);
}

void SessionFiles::ClearPageList()
{
    if (!mayWritePageList())
        return;
    WriteLines(m_pagesFile, {});
}

void SessionFiles::RestoreLastPages()
{
    QStringList lines = ReadPageList(m_pagesFile);
    // A kept list means the last restore was cut short: its pages still have to come back,
    // after those the interrupted run listed itself.
    bool interrupted = false;
    const QStringList unfinished = ReadPageList(m_restoreFile, &interrupted);
    for (const QString& line : unfinished)
        if (!lines.contains(line) && lines.size() < SessionLimits::kMaxSavedPages)
            lines << line;
    m_restoreTaken = true;

    if (lines.isEmpty()) {
        if (interrupted)
            QFile::remove(m_restoreFile);
        // Pages opened from the command line meanwhile are listed from now on.
        if (m_pages.pageCount() > 0)
            SavePageList();
        return;
    }

    // The list is kept beside the emptied file until the restored pages are listed again.
    WriteLines(m_restoreFile, lines);
    ClearPageList();
    bool reopen = ReadBool(QString::fromLatin1(Key::ProperlyClosed));
    if (!reopen)
        reopen = m_prompts.askYesNo(m_pages.mdiArea()->window(), MessageText("scfmRecover"));
    if (reopen) {
        // The page active last is made last, so that it ends up in front.
        for (auto it = lines.crbegin(); it != lines.crend(); ++it)
            m_pages.OpenText(*it, PageManager::TextSource::Restore);
    }
    SavePageList();
    QFile::remove(m_restoreFile);
}

bool SessionFiles::FormCloseQuery(bool saveAndExit, QWidget* window)
{
    bool anyCounts = false;
    for (TfrmPage* page : m_pages.pagesInZOrder())
        if (!isBlank(page->address()))
            anyCounts = true;
    if (!anyCounts)
        return true;

    const int action = ReadInt(QStringLiteral("ActionWhenExit"));
    if (saveAndExit || action == 1) {
        SavePageList();
        return true;
    }
    if (action == 0) {
        const ExitAnswer answer = m_exitDialog ? m_exitDialog(window) : ExitAnswer{};
        switch (answer.button) {
        case ExitAnswer::Button::Yes:
            SavePageList();
            WriteSetting(QStringLiteral("ActionWhenExit"), QString::number(answer.actionWhenExit));
            return true;
        case ExitAnswer::Button::No:
            ClearPageList();
            WriteSetting(QStringLiteral("ActionWhenExit"), QString::number(answer.actionWhenExit));
            return true;
        case ExitAnswer::Button::Cancel:
            return false;
        }
    }
    if (action == 2)
        ClearPageList();
    return true;
}

void SessionFiles::StoreRecentPages()
{
    const QList<TfrmPage*> pages = m_pages.pagesInZOrder();
    if (!m_recent->enabled() || pages.isEmpty())
        return;
    for (TfrmPage* page : pages) {
        page->SetPageClosing(true);
        m_recent->AddRecentPage(page->tab() ? page->tab()->toolTip() : page->caption(), page->address(), false);
    }
    m_recent->save();
}
