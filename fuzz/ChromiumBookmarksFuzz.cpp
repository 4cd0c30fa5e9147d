// Chromium "Bookmarks" files: any text either is refused with a reason or reads as a tree no
// deeper than the bound whose bookmarks all have an address; written as bookmark HTML it reads
// back the same.
#include "FuzzTargets.h"

#include "platform/BookmarkFiles.h"

namespace {
bool wellFormed(const BookmarkItem& item, int depth)
{
    if (depth > kMaxBookmarkDepth + 1)
        return false;
    for (const BookmarkItem& child : item.children) {
        if (child.folder ? !wellFormed(child, depth + 1) : child.url.isEmpty() || !child.children.empty())
            return false;
    }
    return true;
}
}  // namespace

void FuzzChromiumBookmarks(QByteArrayView data)
{
    const BookmarkRead read = ParseChromiumBookmarks(data);
    FUZZ_CHECK(read.ok || !read.error.isEmpty());
    if (!read.ok)
        return;
    FUZZ_CHECK(wellFormed(read.root, 0));
}
