#include "browsing/PrivacyCleaner.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "app/SettingsStore.h"
#include "platform/Prompts.h"

#include <QStringList>

namespace {
constexpr std::array<RecordKindInfo, kRecordKinds> kInfo{{
    {"actClearTypedAddress", "scfmClearTypeAdr", "ClearAddress", "typed addresses"},
    {"actClearRecents", "scfmClearRecent", "ClearRecent", "recent pages"},
    {"actClearACPW", "scfmClearPassword", "ClearPasswords", "auto-complete passwords"},
    {"actClearCookies", "scfmClearCookies", "ClearCoockies", "cookies"},
    {"actClearHistory", "scfmClearHistory", "ClearHistory", "history of visited web sites"},
    {"actClearTemp", "scfmClearTemp", "ClearTemp", "temporary internet files"},
    {"actClearSearchKeywords", "scfmClearPasswords", "ClearSearchKeywords", "search keywords"},
}};

constexpr std::array<RecordKind, kRecordKinds> kOrder{
    RecordKind::TypedAddresses, RecordKind::RecentPages,    RecordKind::FormPasswords, RecordKind::Cookies,
    RecordKind::History,        RecordKind::TemporaryFiles, RecordKind::SearchKeywords};
}  // namespace

const RecordKindInfo& InfoOf(RecordKind kind)
{
    return kInfo[int(kind)];
}

PrivacyCleaner::PrivacyCleaner(CommandTable& commands, Prompts& prompts, QWidget* window, QObject* parent)
    : QObject(parent), m_commands(commands), m_prompts(prompts), m_window(window)
{
    for (RecordKind kind : kOrder) {
        const char* name = InfoOf(kind).command;
        m_commands.onExecute(name, [this, kind] { actClearExecute(kind); });
        m_commands.onUpdate(name, [this, kind](QAction& a) { a.setEnabled(hasCleaner(kind)); });
    }
    m_commands.onExecute("actClearAll", [this] { actClearAllExecute(); });
    m_commands.onUpdate("actClearAll", [this](QAction& a) {
        bool any = false;
        for (RecordKind kind : kOrder)
            any = any || hasCleaner(kind);
        a.setEnabled(any);
    });
}

void PrivacyCleaner::setCleaner(RecordKind kind, RecordCleaner cleaner)
{
    m_cleaners[index(kind)] = std::move(cleaner);
    m_commands.requestUpdate();
}

void PrivacyCleaner::setCommand(RecordKind kind, std::function<void()> command)
{
    m_singleCommands[index(kind)] = std::move(command);
}

void PrivacyCleaner::setAfterCommand(RecordKind kind, std::function<void()> after)
{
    m_afterCommands[index(kind)] = std::move(after);
}

void PrivacyCleaner::LoadSettings()
{
    m_alwaysClearWhenExit = ReadBool(QStringLiteral("AlwaysClearWhenExit"));
    for (RecordKind kind : kOrder)
        m_atExit[index(kind)] = ReadBool(QString::fromLatin1(InfoOf(kind).exitKey));
}

bool PrivacyCleaner::clear(RecordKind kind) const
{
    const RecordCleaner& cleaner = m_cleaners[index(kind)];
    if (!cleaner)
        return false;
    try {
        return cleaner();
    } catch (...) {
        return false;
    }
}

void PrivacyCleaner::actClearExecute(RecordKind kind)
{
    if (!hasCleaner(kind))
        return;
    if (const auto& command = m_singleCommands[index(kind)]) {
        command();
        return;
    }
    if (!m_prompts.askYesNo(m_window, MessageText(InfoOf(kind).question)))
        return;
    if (!clear(kind)) {
        m_prompts.inform(m_window, MessageText("sRecordsNotCleared").arg(QString::fromLatin1(InfoOf(kind).name)));
        return;
    }
    if (const auto& after = m_afterCommands[index(kind)])
        after();
    if (kind == RecordKind::TemporaryFiles)
        m_prompts.inform(m_window, MessageText("sTempCleared"));
}

void PrivacyCleaner::actClearAllExecute()
{
    if (!m_prompts.askYesNo(m_window, MessageText("scfmClearAll")))
        return;
    QStringList failed;
    for (RecordKind kind : kOrder)
        if (hasCleaner(kind) && !clear(kind))
            failed << QString::fromLatin1(InfoOf(kind).name);
    if (failed.isEmpty())
        m_prompts.inform(m_window, MessageText("sAllCleared"));
    else
        m_prompts.inform(m_window, MessageText("sRecordsNotCleared").arg(failed.join(QStringLiteral(", "))));
}

QList<RecordKind> PrivacyCleaner::ClearAtExit() const
{
    QList<RecordKind> failed;
    if (!m_alwaysClearWhenExit)
        return failed;
    for (RecordKind kind : kOrder)
        if (m_atExit[index(kind)] && hasCleaner(kind) && !clear(kind))
            failed << kind;
    return failed;
}
