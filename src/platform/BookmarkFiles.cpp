#include "platform/BookmarkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

bool BookmarkItem::operator==(const BookmarkItem& other) const
{
    return title == other.title && url == other.url && folder == other.folder && children == other.children;
}

namespace {

// ---- Bookmark HTML ----------------------------------------------------------------------------

QString decodeText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Older files are in the Western Windows code page.
    QStringDecoder cp1252("windows-1252", QStringConverter::Flag::Stateless);
    return cp1252.isValid() ? cp1252.decode(bytes) : QString::fromLatin1(bytes);
}

QString decodeEntities(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('&')) {
            out.append(c);
            continue;
        }
        // An entity is short: look no further than a few characters for its end.
        const qsizetype semi = text.mid(i, 12).indexOf(QLatin1Char(';'));
        if (semi < 2) {
            out.append(c);
            continue;
        }
        const QStringView name = text.mid(i + 1, semi - 1);
        char32_t code = 0;
        bool known = true;
        if (name == u"amp")
            code = '&';
        else if (name == u"lt")
            code = '<';
        else if (name == u"gt")
            code = '>';
        else if (name == u"quot")
            code = '"';
        else if (name == u"apos")
            code = '\'';
        else if (name == u"nbsp")
            code = 0xA0;
        else if (name.startsWith(u'#')) {
            bool ok = false;
            const uint value = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                      : name.mid(1).toUInt(&ok, 10);
            known = ok && value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
            code = value;
        } else {
            known = false;
        }
        if (!known) {
            out.append(c);
            continue;
        }
        out.append(QString::fromUcs4(&code, 1));
        i += semi;
    }
    return out;
}

QString escapeHtml(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\r':
        case '\n':
        case '\t': out += QLatin1Char(' '); break;
        default: out += c;
        }
    }
    return out;
}

// The value of one attribute in the text of a tag ("HREF=\"...\" ADD_DATE=...").
QString attribute(QStringView tag, QStringView wanted)
{
    qsizetype i = 0;
    const qsizetype n = tag.size();
    while (i < n) {
        while (i < n && tag[i].isSpace())
            ++i;
        const qsizetype nameStart = i;
        while (i < n && !tag[i].isSpace() && tag[i] != u'=')
            ++i;
        const QStringView name = tag.mid(nameStart, i - nameStart);
        while (i < n && tag[i].isSpace())
            ++i;
        QStringView value;
        if (i < n && tag[i] == u'=') {
            ++i;
            while (i < n && tag[i].isSpace())
                ++i;
            if (i < n && (tag[i] == u'"' || tag[i] == u'\'')) {
                const QChar quote = tag[i++];
                const qsizetype start = i;
                while (i < n && tag[i] != quote)
                    ++i;
                value = tag.mid(start, i - start);
                ++i;
            } else {
                const qsizetype start = i;
                while (i < n && !tag[i].isSpace())
                    ++i;
                value = tag.mid(start, i - start);
            }
        }
        if (name.isEmpty())
            ++i;
        else if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return decodeEntities(value).trimmed();
    }
    return QString();
}

void writeHtmlItems(QString& out, const BookmarkItem& folder, int depth)
{
    const QString indent(4 * depth, QLatin1Char(' '));
    out += indent + QLatin1String("<DL><p>\n");
    for (const BookmarkItem& item : folder.children) {
        if (item.folder) {
            out += indent + QLatin1String("    <DT><H3>") + escapeHtml(item.title) + QLatin1String("</H3>\n");
            writeHtmlItems(out, item, depth + 1);
        } else {
            out += indent + QLatin1String("    <DT><A HREF=\"") + escapeHtml(item.url) + QLatin1String("\">")
                 + escapeHtml(item.title) + QLatin1String("</A>\n");
        }
    }
    out += indent + QLatin1String("</DL><p>\n");
}

// ---- Chromium ---------------------------------------------------------------------------------

void readChromiumNode(const QJsonObject& node, BookmarkItem& into, int depth, int& skipped)
{
    const QJsonArray children = node.value(QLatin1String("children")).toArray();
    for (const QJsonValue& value : children) {
        const QJsonObject child = value.toObject();
        const QString type = child.value(QLatin1String("type")).toString();
        BookmarkItem item;
        item.title = child.value(QLatin1String("name")).toString();
        if (type == QLatin1String("folder")) {
            if (depth >= kMaxBookmarkDepth) {
                // Too deep: its bookmarks join the folder above.
                ++skipped;
                readChromiumNode(child, into, depth, skipped);
                continue;
            }
            item.folder = true;
            readChromiumNode(child, item, depth + 1, skipped);
            into.children.push_back(std::move(item));
        } else if (type == QLatin1String("url")) {
            item.url = child.value(QLatin1String("url")).toString().trimmed();
            if (item.url.isEmpty()) {
                ++skipped;
                continue;
            }
            into.children.push_back(std::move(item));
        } else {
            ++skipped;
        }
    }
}

// ---- Firefox ----------------------------------------------------------------------------------

struct Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};
struct Database {
    sqlite3* handle = nullptr;
    ~Database() { sqlite3_close_v2(handle); }
};

struct PlacesRow {
    qint64 id = 0;
    int type = 0;
    qint64 parent = 0;
    QString title;
    QString url;
    QString guid;
};

QString columnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, column)) : QString();
}

// Reads every bookmark row; false with the store's reason when it cannot be read.
bool readPlacesRows(const QString& path, bool readOnly, QList<PlacesRow>* rows, QString* error, int* code)
{
    Database db;
    const QByteArray name = QFile::encodeName(path);
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    *code = sqlite3_open_v2(name.constData(), &db.handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (*code != SQLITE_OK) {
        *error = QString::fromUtf8(db.handle ? sqlite3_errmsg(db.handle) : sqlite3_errstr(*code));
        return false;
    }
    // The store is only read; nothing in it may run code of ours or write anything.
    sqlite3_db_config(db.handle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(db.handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    static const char kQuery[] =
        "SELECT b.id, b.type, b.parent, b.title, p.url, b.guid FROM moz_bookmarks b "
        "LEFT JOIN moz_places p ON b.fk = p.id ORDER BY b.parent, b.position, b.id";
    Statement statement;
    *code = sqlite3_prepare_v2(db.handle, kQuery, -1, &statement.handle, nullptr);
    if (*code != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db.handle));
        return false;
    }
    rows->clear();
    while ((*code = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        PlacesRow row;
        row.id = sqlite3_column_int64(statement.handle, 0);
        row.type = sqlite3_column_int(statement.handle, 1);
        row.parent = sqlite3_column_int64(statement.handle, 2);
        row.title = columnText(statement.handle, 3);
        row.url = columnText(statement.handle, 4);
        row.guid = columnText(statement.handle, 5);
        rows->append(std::move(row));
    }
    if (*code != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db.handle));
        return false;
    }
    *code = SQLITE_OK;
    return true;
}

void buildPlaces(qint64 parent, const QHash<qint64, QList<const PlacesRow*>>& byParent, BookmarkItem& into,
                 QSet<qint64>& seen, int depth, int& skipped, int& queries)
{
    for (const PlacesRow* row : byParent.value(parent)) {
        if (seen.contains(row->id))
            continue;  // a damaged store whose folders hold each other
        seen.insert(row->id);
        if (row->type == 2) {
            if (depth >= kMaxBookmarkDepth) {
                // Too deep: the bookmarks of the folder and all below it join the folder above,
                // gathered without going deeper on the stack.
                ++skipped;
                std::vector<qint64> pending{row->id};
                while (!pending.empty()) {
                    const qint64 folder = pending.back();
                    pending.pop_back();
                    for (const PlacesRow* inner : byParent.value(folder)) {
                        if (seen.contains(inner->id))
                            continue;
                        seen.insert(inner->id);
                        if (inner->type == 2)
                            pending.push_back(inner->id);
                        else if (inner->type == 1 && IsBookmarkQuery(inner->url))
                            ++queries;
                        else if (inner->type == 1 && !inner->url.isEmpty())
                            into.children.push_back(BookmarkItem{inner->title, inner->url, false, {}});
                    }
                }
                continue;
            }
            BookmarkItem folder;
            folder.folder = true;
            folder.title = row->title;
            buildPlaces(row->id, byParent, folder, seen, depth + 1, skipped, queries);
            into.children.push_back(std::move(folder));
        } else if (row->type == 1) {
            // "place:" addresses are the store's own saved searches, not pages.
            if (IsBookmarkQuery(row->url)) {
                ++queries;
                continue;
            }
            if (row->url.isEmpty()) {
                ++skipped;
                continue;
            }
            BookmarkItem item;
            item.title = row->title;
            item.url = row->url;
            into.children.push_back(std::move(item));
        }
    }
}

}  // namespace

bool IsBookmarkQuery(const QString& url)
{
    return url.startsWith(QLatin1String("place:"), Qt::CaseInsensitive);
}

BookmarkRead ParseBookmarkHtml(QByteArrayView html)
{
    BookmarkRead read;
    read.ok = true;
    read.root.folder = true;
    const QString text = decodeText(html);
    const qsizetype n = text.size();
    // The open folders, innermost last; a <DL> without a heading before it stays in its folder.
    std::vector<BookmarkItem*> open{&read.root};
    BookmarkItem* heading = nullptr;  // a folder whose <DL> may follow
    // The text up to the next tag: a title never holds "<" unescaped.
    auto textAt = [&](qsizetype from) {
        const qsizetype end = text.indexOf(QLatin1Char('<'), from);
        return decodeEntities(QStringView(text).mid(from, (end < 0 ? n : end) - from)).simplified();
    };
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = text.indexOf(QLatin1Char('<'), i);
        if (lt < 0)
            break;
        if (QStringView(text).mid(lt, 4) == u"<!--") {
            const qsizetype end = text.indexOf(QLatin1String("-->"), lt + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        qsizetype j = lt + 1;
        const bool closing = j < n && text[j] == u'/';
        if (closing)
            ++j;
        const qsizetype nameStart = j;
        while (j < n && (text[j].isLetterOrNumber() || text[j] == u'!'))
            ++j;
        const QStringView name = QStringView(text).mid(nameStart, j - nameStart);
        if (name.isEmpty()) {
            i = lt + 1;
            continue;
        }
        // The tag ends at the first ">" outside quotes.
        qsizetype end = j;
        QChar quote;
        while (end < n) {
            const QChar c = text[end];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                break;
            }
            ++end;
        }
        const QStringView attributes = QStringView(text).mid(j, end - j);
        i = end < n ? end + 1 : n;
        if (closing) {
            if (name.compare(u"DL", Qt::CaseInsensitive) == 0 && open.size() > 1)
                open.pop_back();
            continue;
        }
        BookmarkItem* current = open.back();
        if (name.compare(u"H3", Qt::CaseInsensitive) == 0) {
            heading = nullptr;
            if (int(open.size()) > kMaxBookmarkDepth) {
                // Too deep: what it holds goes into the folder above.
                ++read.skipped;
                continue;
            }
            BookmarkItem folder;
            folder.folder = true;
            folder.title = textAt(i);
            current->children.push_back(std::move(folder));
            heading = &current->children.back();
        } else if (name.compare(u"A", Qt::CaseInsensitive) == 0) {
            heading = nullptr;
            BookmarkItem item;
            // Line breaks and tabs are no part of an address (browsers drop them as well).
            item.url = attribute(attributes, u"HREF");
            item.url.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char('\t'));
            item.url = item.url.trimmed();
            item.title = textAt(i);
            if (item.url.isEmpty()) {
                ++read.skipped;
                continue;
            }
            if (IsBookmarkQuery(item.url)) {
                ++read.queries;
                continue;
            }
            current->children.push_back(std::move(item));
        } else if (name.compare(u"DL", Qt::CaseInsensitive) == 0) {
            open.push_back(heading ? heading : current);
            heading = nullptr;
        }
    }
    return read;
}

QByteArray BookmarkHtmlText(const BookmarkItem& root)
{
    QString out = QStringLiteral(
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
        "<!-- This is an automatically generated file.\n"
        "     It will be read and overwritten.\n"
        "     DO NOT EDIT! -->\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
        "<TITLE>Bookmarks</TITLE>\n"
        "<H1>Bookmarks</H1>\n");
    writeHtmlItems(out, root, 0);
    return out.toUtf8();
}

BookmarkRead ParseChromiumBookmarks(QByteArrayView json)
{
    BookmarkRead read;
    read.root.folder = true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        read.error = error.error != QJsonParseError::NoError ? error.errorString()
                                                             : QStringLiteral("it holds no bookmarks");
        return read;
    }
    const QJsonObject roots = document.object().value(QLatin1String("roots")).toObject();
    const std::pair<const char*, const char*> kRoots[] = {
        {"bookmark_bar", "Bookmarks bar"}, {"other", "Other bookmarks"}, {"synced", "Mobile bookmarks"}};
    for (const auto& [key, fallback] : kRoots) {
        const QJsonObject node = roots.value(QLatin1String(key)).toObject();
        if (node.isEmpty())
            continue;
        BookmarkItem folder;
        folder.folder = true;
        folder.title = node.value(QLatin1String("name")).toString();
        if (folder.title.isEmpty())
            folder.title = QString::fromLatin1(fallback);
        readChromiumNode(node, folder, 1, read.skipped);
        if (!folder.children.empty())
            read.root.children.push_back(std::move(folder));
    }
    read.ok = true;
    return read;
}

BookmarkRead ReadFirefoxPlaces(const QString& placesPath)
{
    BookmarkRead read;
    read.root.folder = true;
    const QFileInfo info(placesPath);
    if (!info.isFile()) {
        read.error = info.exists() ? QStringLiteral("it is not a regular file") : QStringLiteral("it is not there");
        return read;
    }
    QList<PlacesRow> rows;
    int code = SQLITE_OK;
    if (!readPlacesRows(placesPath, true, &rows, &read.error, &code)) {
        // The browser holds its store locked while it runs, and a store in write-ahead mode
        // cannot be opened read-only beside it: a copy of it is read instead.
        QTemporaryDir copy;
        const QString target = copy.path() + QStringLiteral("/places.sqlite");
        if (!copy.isValid() || !QFile::copy(placesPath, target))
            return read;
        const QString wal = placesPath + QStringLiteral("-wal");
        if (QFileInfo(wal).isFile())
            QFile::copy(wal, target + QStringLiteral("-wal"));
        if (!readPlacesRows(target, false, &rows, &read.error, &code))
            return read;
    }
    QHash<qint64, QList<const PlacesRow*>> byParent;
    const PlacesRow* top = nullptr;
    for (const PlacesRow& row : rows) {
        byParent[row.parent].append(&row);
        if (row.guid == QLatin1String("root________"))
            top = &row;
    }
    const std::pair<const char*, const char*> kRoots[] = {{"menu________", "Bookmarks Menu"},
                                                           {"toolbar_____", "Bookmarks Toolbar"},
                                                           {"unfiled_____", "Other Bookmarks"},
                                                           {"mobile______", "Mobile Bookmarks"}};
    QSet<qint64> seen;
    for (const auto& [guid, title] : kRoots) {
        for (const PlacesRow& row : rows) {
            if (row.guid != QLatin1String(guid) || row.type != 2)
                continue;
            seen.insert(row.id);
            BookmarkItem folder;
            folder.folder = true;
            folder.title = QString::fromLatin1(title);
            buildPlaces(row.id, byParent, folder, seen, 1, read.skipped, read.queries);
            if (!folder.children.empty())
                read.root.children.push_back(std::move(folder));
        }
    }
    // An older store without the well-known names: whatever hangs below its root.
    if (read.root.children.empty() && top) {
        seen.insert(top->id);
        buildPlaces(top->id, byParent, read.root, seen, 0, read.skipped, read.queries);
    }
    read.ok = true;
    read.error.clear();
    return read;
}

QList<BookmarkStore> FindBookmarkStores(const QString& homeFolder)
{
    QList<BookmarkStore> stores;
    const QDir home(homeFolder);
    for (const char* base : {".mozilla/firefox", "snap/firefox/common/.mozilla/firefox"}) {
        const QDir profiles(home.filePath(QString::fromLatin1(base)));
        for (const QString& profile : profiles.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString places = profiles.filePath(profile + QStringLiteral("/places.sqlite"));
            if (QFileInfo(places).isFile())
                stores.append({BookmarkStore::Kind::Firefox, places, QStringLiteral("Firefox (%1)").arg(profile)});
        }
    }
    const std::pair<const char*, const char*> kChromium[] = {
        {".config/chromium", "Chromium"}, {".config/google-chrome", "Google Chrome"},
        {"snap/chromium/common/chromium", "Chromium"}};
    for (const auto& [base, name] : kChromium) {
        const QDir profiles(home.filePath(QString::fromLatin1(base)));
        for (const QString& profile : profiles.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString file = profiles.filePath(profile + QStringLiteral("/Bookmarks"));
            if (QFileInfo(file).isFile())
                stores.append({BookmarkStore::Kind::Chromium, file,
                               QStringLiteral("%1 (%2)").arg(QString::fromLatin1(name), profile)});
        }
    }
    return stores;
}
