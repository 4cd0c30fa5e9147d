#include "pages/SessionFiles.h"

#include "app/MessageTexts.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "app/TextHelpers.h"
#include "pages/MainWindowView.h"
#include "pages/PageManager.h"
#include "pages/RecentPages.h"
#include "pages/TabButton.h"
#include "pages/TfrmExit.h"
#include "pages/TfrmPage.h"
#include "platform/Prompts.h"

#include "platform/TextLines.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QSet>
#include <QStringDecoder>
#include <deque>

namespace {
QString decodeLine(QByteArrayView raw)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(raw);
    if (utf8.hasError())
        return QString::fromLatin1(raw);
    return text;
}

bool isDamaged(QByteArrayView raw)
{
    return raw.size() > SessionLimits::kMaxLineBytes || raw.contains('\0');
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

LinesRead ParseLines(const QByteArray& bytes, int keep, bool fromEnd)
{
    LinesRead result;
    result.status = FileStatus::Ok;
    std::deque<QString> kept;
    ForEachLine(bytes, [&](QByteArrayView raw) {
        if (isDamaged(raw)) {
            ++result.damaged;
            kept.emplace_back();
        } else {
            kept.push_back(decodeLine(raw));
        }
        if (qsizetype(kept.size()) > keep) {
            if (!fromEnd) {
                kept.pop_back();
                return false;
            }
            // Whole pairs go from the front, so that the pairs counted from the start stay pairs.
            kept.pop_front();
            if (!kept.empty())
                kept.pop_front();
        }
        return true;
    });
    for (QString& line : kept)
        result.lines.append(std::move(line));
    if (result.damaged > 0)
        result.bytes = bytes;
    return result;
}

LinesRead ReadLines(const QString& path, int keep, bool fromEnd, qint64 maxBytes)
{
    const FileReadResult file = ReadRegularFile(path, maxBytes);
    if (!file.ok()) {
        LinesRead result;
        result.status = file.status;
        result.error = file.error;
        return result;
    }
    return ParseLines(file.bytes, keep, fromEnd);
}

void ReportDamagedLines(const QString& path, const QByteArray& bytes, int damaged)
{
    const QString copy = path + QStringLiteral(".damaged");
    const bool kept = WriteFileAtomically(copy, bytes).ok();
    // Told under the copy's name: a later failure to save the file itself is a problem of its own.
    ReportFileProblem(copy, QStringLiteral("%1 damaged lines of \"%2\" were skipped.%3")
                                .arg(damaged)
                                .arg(QDir::toNativeSeparators(path),
                                     kept ? QStringLiteral(" The file as it was is kept as \"%1\".")
                                                .arg(QDir::toNativeSeparators(copy))
                                          : QString()));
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
    return WriteFileAtomically(path, SerializeLines(lines)).ok();
}

PageListRead ParsePageList(const QByteArray& bytes)
{
    PageListRead result;
    result.status = FileStatus::Ok;
    ForEachLine(bytes, [&](QByteArrayView raw) {
        if (isDamaged(raw)) {
            ++result.damaged;
            return true;
        }
        // A byte order mark at the start of a line is dropped by the decoder; one behind spaces
        // is dropped too, so that an address reads back the same after it was written.
        QString address = decodeLine(raw).trimmed();
        while (address.startsWith(QChar(0xFEFF)))
            address = address.mid(1).trimmed();
        if (address.isEmpty())
            return true;
        if (hasControlCharacters(address)) {
            ++result.damaged;
            return true;
        }
        if (result.pages.size() == SessionLimits::kMaxListedPages) {
            result.status = FileStatus::TooLarge;
            result.error = QStringLiteral("it lists more than %1 pages").arg(SessionLimits::kMaxListedPages);
            result.pages.clear();
            return false;
        }
        result.pages << address;
        return true;
    });
    if (result.damaged > 0 && result.readable())
        result.bytes = bytes;
    return result;
}

PageListRead ReadPageList(const QString& path)
{
    const FileReadResult file = ReadRegularFile(path, SessionLimits::kMaxPagesFileBytes);
    if (!file.ok()) {
        PageListRead result;
        result.status = file.status;
        result.error = file.error;
        return result;
    }
    return ParsePageList(file.bytes);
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
    connect(&m_pages, &PageManager::pageListChanged, this, &SessionFiles::SavePageList);
    // A closed page joins the recent pages; the menu follows unless several pages are closing.
    connect(&m_pages, &PageManager::pageClosing, this, [this](const QString& title, const QString& address) {
        m_recent->AddRecentPage(title, address, !m_pages.bulkClose());
    });
    connect(&m_pages, &PageManager::severalPagesClosed, this,
            [this] { m_recent->RebuildRecentMenu(m_recent->enabled(), true); });
}

void SessionFiles::stopFollowingPages()
{
    disconnect(&m_pages, nullptr, this, nullptr);
}

SessionFiles::~SessionFiles() = default;

void SessionFiles::LoadSettings()
{
    m_recent->LoadSettings();
}

bool SessionFiles::mayWritePageList() const
{
    return m_restoreTaken && !m_pagesFileKept && !m_pages.view().shuttingDown();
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
    // The saved pages the restore left for later keep their places after the open ones.
    addresses += m_unopened;
    WriteLines(m_pagesFile, addresses);
}

void SessionFiles::ClearPageList()
{
    if (!mayWritePageList())
        return;
    m_unopened.clear();
    WriteLines(m_pagesFile, {});
}

namespace {
// Reads one of the saved lists; a file that cannot be read, or damaged lines in it, are told.
PageListRead readSavedList(const QString& path, const QString& whenKept)
{
    PageListRead list = ReadPageList(path);
    if (!list.readable()) {
        ReportFileProblem(path, UnreadableFileText(path, list.error) + QStringLiteral(" It is left as it is") + whenKept
                                    + QLatin1Char('.'));
    } else if (list.damaged > 0) {
        ReportDamagedLines(path, list.bytes, list.damaged);
    }
    list.bytes.clear();
    return list;
}
}  // namespace

void SessionFiles::RestoreLastPages()
{
    const PageListRead saved = readSavedList(m_pagesFile, QStringLiteral(", and the pages open now are not saved in it"));
    m_pagesFileKept = !saved.readable();
    // A kept list means the last restore was cut short: its pages still have to come back,
    // after those the interrupted run listed itself.
    const PageListRead unfinished = readSavedList(m_restoreFile, QString());
    const bool restoreFileKept = !unfinished.readable();
    QStringList lines = saved.pages;
    QSet<QString> listed(lines.cbegin(), lines.cend());
    for (const QString& line : unfinished.pages)
        if (!listed.contains(line)) {
            listed.insert(line);
            lines << line;
        }
    m_restoreTaken = true;
    // The list of an interrupted restore goes once its pages are listed in "pages.dat" again.
    const bool mayDropRestoreFile = !restoreFileKept && !m_pagesFileKept;

    if (lines.isEmpty()) {
        if (mayDropRestoreFile && unfinished.status == FileStatus::Ok)
            QFile::remove(m_restoreFile);
        // Pages opened from the command line meanwhile are listed from now on.
        if (m_pages.pageCount() > 0)
            SavePageList();
        return;
    }

    // The list is kept beside the emptied file until the restored pages are listed again.
    if (!restoreFileKept)
        WriteLines(m_restoreFile, lines);
    ClearPageList();
    bool reopen = ReadBool(QString::fromLatin1(Key::ProperlyClosed));
    if (!reopen)
        reopen = m_prompts.askYesNo(m_pages.mdiArea()->window(), MessageText("scfmRecover"));
    if (reopen) {
        // The page active last is made last, so that it ends up in front. Only the page in
        // front loads now (where new pages stay behind, that is the first one made); the others
        // load when they are first shown. Thousands of pages would each make an engine: the
        // rest wait in the list.
        const int opening = int(qMin<qsizetype>(lines.size(), SessionLimits::kMaxPagesOpenedAtOnce));
        for (int i = opening - 1; i >= 0; --i)
            m_pages.OpenText(lines.at(i), PageManager::TextSource::Restore, true);
        m_unopened = lines.mid(opening);
        if (TfrmPage* active = m_pages.activePage(); active && active->waitingForShow())
            active->NavigatePage(active->address());
    }
    SavePageList();
    if (mayDropRestoreFile)
        QFile::remove(m_restoreFile);
    if (!m_unopened.isEmpty()) {
        m_prompts.inform(m_pages.mdiArea()->window(),
                         tr("Only the first %1 of the %2 saved pages were opened. The other %3 stay saved "
                            "after the pages open now, and come back at a later start when fewer pages are open.")
                             .arg(SessionLimits::kMaxPagesOpenedAtOnce)
                             .arg(lines.size())
                             .arg(m_unopened.size()));
    }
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
