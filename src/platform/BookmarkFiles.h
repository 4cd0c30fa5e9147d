// Bookmarks of other browsers and the exchange format every browser reads and writes: the
// bookmark HTML file (a "<!DOCTYPE NETSCAPE-Bookmark-file-1>" document of nested <DL> lists),
// the "Bookmarks" JSON file of Chromium and the "places.sqlite" store of Firefox. All of them
// are outside data: readers are linear, bounded in depth and keep what they can.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <vector>
#include <QString>

// A bookmark or a folder of them. The root of a tree has no title.
struct BookmarkItem {
    QString title;
    QString url;  // a bookmark's address; empty for a folder
    bool folder = false;
    std::vector<BookmarkItem> children;
    bool operator==(const BookmarkItem& other) const;
};

struct BookmarkRead {
    bool ok = false;
    QString error;       // why nothing could be read
    BookmarkItem root;   // a folder
    int skipped = 0;     // entries left out (no address, nested too deep)
    int queries = 0;     // "place:" entries left out: the saved searches of the browser they came from
};

// Whether an address is a saved search of the browser it comes from ("place:..."), no page.
bool IsBookmarkQuery(const QString& url);

// Folders deeper than this are read as part of the folder above them.
inline constexpr int kMaxBookmarkDepth = 64;

// Reads a bookmark HTML file. Never fails: text that holds no bookmarks is an empty tree.
BookmarkRead ParseBookmarkHtml(QByteArrayView html);
// The bookmark HTML file of a tree, UTF-8.
QByteArray BookmarkHtmlText(const BookmarkItem& root);

// Reads a Chromium "Bookmarks" file: its bookmark bar, other and synced bookmarks as folders.
BookmarkRead ParseChromiumBookmarks(QByteArrayView json);

// Reads the bookmarks of a Firefox "places.sqlite": the menu, the toolbar, the other and the
// mobile bookmarks as folders. The file is only read; when the browser has it locked, a copy of
// it is read instead.
BookmarkRead ReadFirefoxPlaces(const QString& placesPath);

// The bookmark stores of other browsers found in a home folder.
struct BookmarkStore {
    enum class Kind { Firefox, Chromium };
    Kind kind;
    QString path;
    QString label;  // "Firefox (default-release)", "Chromium", ...
};
QList<BookmarkStore> FindBookmarkStores(const QString& homeFolder);
