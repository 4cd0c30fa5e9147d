// Bookmark HTML files: any text reads as a tree no deeper than the bound, every bookmark has an
// address that is no saved search of the browser, and the file written from the tree reads back
// as the same tree.
#include "FuzzTargets.h"

#include "platform/BookmarkFiles.h"

namespace {
bool wellFormed(const BookmarkItem& item, int depth)
{
    if (depth > kMaxBookmarkDepth)
        return false;
    for (const BookmarkItem& child : item.children) {
        if (child.folder ? !wellFormed(child, depth + 1)
                         : child.url.isEmpty() || !child.children.empty() || IsBookmarkQuery(child.url))
            return false;
    }
    return true;
}
}  // namespace

void FuzzBookmarkHtml(QByteArrayView data)
{
    const BookmarkRead read = ParseBookmarkHtml(data);
    FUZZ_CHECK(read.ok);
    FUZZ_CHECK(wellFormed(read.root, 0));
    const BookmarkRead again = ParseBookmarkHtml(BookmarkHtmlText(read.root));
    FUZZ_CHECK(again.root == read.root);
}
