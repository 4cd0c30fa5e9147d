#include "options/DefaultBrowser.h"

#include "app/MessageTexts.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "platform/DesktopEntries.h"
#include "platform/SafeFile.h"
#include "platform/XdgRegistration.h"

#include <QDir>
#include <QMap>

const QList<BrowserTypes>& AllBrowserTypeGroups()
{
    static const QList<BrowserTypes> groups{BrowserTypes::WebArchives, BrowserTypes::WebPages,
                                            BrowserTypes::Shortcuts,   BrowserTypes::Http,
                                            BrowserTypes::Https,       BrowserTypes::Ftp};
    return groups;
}

QStringList MimeTypesOf(BrowserTypes group)
{
    switch (group) {
    case BrowserTypes::WebArchives:
        // ".mht" and ".mhtml" are web archives on this desktop, a kind of multipart/related.
        // Never message/rfc822: that is e-mail, which belongs to the mail program.
        return {QStringLiteral("multipart/related"), QStringLiteral("application/x-mimearchive")};
    case BrowserTypes::WebPages:
        return {QStringLiteral("text/html"), QStringLiteral("application/xhtml+xml")};
    case BrowserTypes::Shortcuts:
        return {QStringLiteral("application/x-mswinurl")};
    case BrowserTypes::Http:
        return {QStringLiteral("x-scheme-handler/http")};
    case BrowserTypes::Https:
        return {QStringLiteral("x-scheme-handler/https")};
    case BrowserTypes::Ftp:
        return {QStringLiteral("x-scheme-handler/ftp")};
    }
    return {};
}

QStringList FormerBrowserMimeTypes()
{
    return {QStringLiteral("message/rfc822")};
}

QStringList AllBrowserMimeTypes()
{
    QStringList types;
    for (BrowserTypes group : {BrowserTypes::WebPages, BrowserTypes::Shortcuts, BrowserTypes::Http,
                               BrowserTypes::Https, BrowserTypes::Ftp, BrowserTypes::WebArchives})
        types << MimeTypesOf(group);
    return types;
}

QString DesktopExecProgram(const QString& program)
{
    if (program.isEmpty())
        return QString();
    bool quote = false;
    QString inQuotes;
    for (QChar c : program) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QString();
        // The characters the desktop-entry rules reserve make the argument a quoted one, in
        // which '"', '`', '$' and '\' take a backslash.
        if (QStringLiteral(" \t\"'\\><~|&;$*?#()`=").contains(c))
            quote = true;
        if (QStringLiteral("\"`$\\").contains(c))
            inQuotes += QLatin1Char('\\');
        inQuotes += c;
    }
    QString value = quote ? QLatin1Char('"') + inQuotes + QLatin1Char('"') : program;
    // Then the value is a string of the entry (a backslash doubled) in which '%' starts a field code.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return value;
}

QByteArray ProgramDesktopEntry(const QString& program)
{
    const QString exec = DesktopExecProgram(program);
    if (exec.isEmpty())
        return QByteArray();
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.4\n"
                                  "Name=Orvex Browser\n"
                                  "GenericName=Web Browser\n"
                                  "Comment=Browse the web with every page in a tab of one window\n"
                                  "Exec=%1 %u\n"
                                  "Icon=%2\n"
                                  "Terminal=false\n"
                                  "StartupNotify=true\n"
                                  "Categories=Network;WebBrowser;\n"
                                  "Keywords=web;browser;internet;tabs;\n")
                       .arg(exec, QString::fromLatin1(kDesktopEntryId));
    text += QStringLiteral("MimeType=");
    for (BrowserTypes group : AllBrowserTypeGroups())
        for (const QString& type : MimeTypesOf(group))
            text += type + QLatin1Char(';');
    text += QLatin1Char('\n');
    return text.toUtf8();
}

DefaultBrowser::DefaultBrowser(XdgRegistration& xdg, QString executable)
    : m_xdg(xdg), m_executable(std::move(executable))
{
}

QString DefaultBrowser::desktopId() const
{
    return QString::fromLatin1(kDesktopEntryId) + QStringLiteral(".desktop");
}

bool DefaultBrowser::GiveBackFormerTypes()
{
    const QString ours = desktopId();
    const QStringList former = FormerBrowserMimeTypes();
    const QMap<QString, QString> now = m_xdg.defaultsFor(former);
    QStringList held;
    for (const QString& type : former)
        if (now.value(type) == ours)
            held << type;
    bool ok = true;
    if (!held.isEmpty()) {
        bool recordReadable = true;
        EarlierHandlers record = m_xdg.readEarlierHandlers(&recordReadable);
        const EarlierHandlers before = record;
        for (const QString& type : held) {
            // Back to the program recorded when the type was taken; without a record the program
            // only takes its own name out, and the desktop's choice opens the type again.
            if (m_xdg.restoreDefault(type, ours, record.value(type)))
                record.remove(type);
            else
                ok = false;
        }
        if (record != before && recordReadable && !m_xdg.writeEarlierHandlers(record))
            ok = false;
    }
    // An entry an earlier version installed still lists the types, and a desktop may pick the
    // only program that lists a type: it is written anew without them.
    const FileReadResult installed = ReadRegularFile(m_xdg.userEntryPath(ours), DesktopLimits::kMaxFileBytes);
    const std::optional<DesktopEntry> entry = installed.ok() ? ParseDesktopEntry(installed.bytes) : std::nullopt;
    bool listsFormer = false;
    for (const QString& type : former)
        listsFormer = listsFormer || (entry && entry->mimeTypes.contains(type));
    if (listsFormer) {
        const QByteArray text = ProgramDesktopEntry(m_executable);
        if (text.isEmpty() || !m_xdg.installUserEntry(ours, text))
            ok = false;
    }
    return ok;
}

bool DefaultBrowser::registerTypes(const QStringList& types)
{
    m_problem.clear();
    const QString ours = desktopId();
    // What each type has is read before the program's own entry is installed: the entry lists
    // every type, and a desktop may take the only program that lists a type as its default.
    const QMap<QString, QString> now = m_xdg.defaultsFor(types);
    bool recordReadable = true;
    EarlierHandlers record = m_xdg.readEarlierHandlers(&recordReadable);
    const EarlierHandlers before = record;
    QStringList taken;
    for (const QString& type : types) {
        // A type that is the program's already keeps the handler recorded when it was taken
        // (none when there is no record: it is given back to none).
        if (now.value(type) == ours)
            continue;
        QString handler = now.value(type);
        // A type no file names a program for may still open with one the desktop picks; that
        // one is given back explicitly.
        if (handler.isEmpty()) {
            handler = m_xdg.toolDefaultFor(type);
            if (handler == ours)
                handler.clear();
        }
        record.insert(type, handler);
        taken << type;
    }
    // The record is kept before any type changes hands, so that nothing taken goes unrecorded.
    // A record that is there but cannot be read is not written over.
    bool recorded = true;
    if (record != before)
        recorded = recordReadable && m_xdg.writeEarlierHandlers(record);
    const QByteArray entry = ProgramDesktopEntry(m_executable);
    if (entry.isEmpty() || !m_xdg.installUserEntry(desktopId(), entry))
        return false;
    bool ok = true;
    for (const QString& type : taken) {
        // Without its earlier handler on record a type could never be given back: it stays
        // with its program. One whose handler the kept record holds already is taken.
        if (!recorded && !(before.contains(type) && before.value(type) == record.value(type))) {
            ok = false;
            m_problem = MessageText("sHandlersNotRecorded").arg(QDir::toNativeSeparators(m_xdg.recordFile()));
            continue;
        }
        if (!m_xdg.setDefault(type, ours))
            ok = false;
    }
    return ok;
}

bool DefaultBrowser::handBackTypes(const QStringList& types)
{
    const QString ours = desktopId();
    const QMap<QString, QString> now = m_xdg.defaultsFor(types);
    bool recordReadable = true;
    EarlierHandlers record = m_xdg.readEarlierHandlers(&recordReadable);
    const EarlierHandlers before = record;
    bool ok = true;
    for (const QString& type : types) {
        // A type the user has given to another program since stays with it.
        if (now.value(type) == ours && !m_xdg.restoreDefault(type, ours, record.value(type)))
            ok = false;
        else
            record.remove(type);
    }
    if (record != before && recordReadable && !m_xdg.writeEarlierHandlers(record))
        ok = false;
    return ok;
}

bool DefaultBrowser::ownsAll(const QStringList& types) const
{
    const QMap<QString, QString> now = m_xdg.defaultsFor(types);
    const QString ours = desktopId();
    for (const QString& type : types)
        if (now.value(type) != ours)
            return false;
    return true;
}

bool DefaultBrowser::Register()
{
    GiveBackFormerTypes();
    QStringList types;
    for (BrowserTypes group : AllBrowserTypeGroups())
        types << MimeTypesOf(group);
    return registerTypes(types);
}

bool DefaultBrowser::GiveBack()
{
    return handBackTypes(AllBrowserMimeTypes());
}

bool DefaultBrowser::IsDefault() const
{
    return ownsAll(AllBrowserMimeTypes());
}

bool DefaultBrowser::RegisterGroup(BrowserTypes group)
{
    return registerTypes(MimeTypesOf(group));
}

bool DefaultBrowser::HandBackGroup(BrowserTypes group)
{
    return handBackTypes(MimeTypesOf(group));
}

bool DefaultBrowser::OwnsGroup(BrowserTypes group) const
{
    return ownsAll(MimeTypesOf(group));
}

StartUpCheck StartUpDefaultCheck(DefaultBrowser& browser, const std::function<void()>& ask)
{
    browser.GiveBackFormerTypes();
    if (browser.IsDefault()) {
        // The entry is written again, so that a program that has moved is still the one started.
        browser.Register();
        return StartUpCheck::Refreshed;
    }
    if (!ReadBool(Key::CheckDefault))
        return StartUpCheck::Nothing;
    if (ask)
        ask();
    return StartUpCheck::Asked;
}
