// ".skn" skin files: a file is either a skin or refused with a reason; every picture of a list
// has the list's size, one for each name; and a skin written again reads back the same.
#include "FuzzTargets.h"

#include "platform/SkinFile.h"

namespace {
bool SameLists(const SkinFile& a, const SkinFile& b)
{
    for (int i = 0; i < kSkinListCount; ++i) {
        const SkinImageList& x = a.lists[size_t(i)];
        const SkinImageList& y = b.lists[size_t(i)];
        if (x.width != y.width || x.height != y.height || x.images.size() != y.images.size())
            return false;
        for (qsizetype n = 0; n < x.images.size(); ++n)
            if (x.images[n].first != y.images[n].first || x.images[n].second.size() != y.images[n].second.size())
                return false;
    }
    return true;
}
}  // namespace

void FuzzSkinFile(QByteArrayView data)
{
    const SkinFileResult read = ParseSkinFile(data);
    FUZZ_CHECK(read.skin.has_value() == read.error.isEmpty());
    if (!read.skin)
        return;
    const SkinFile& skin = *read.skin;
    for (const SkinImageList& list : skin.lists)
        for (const auto& entry : list.images)
            FUZZ_CHECK(entry.second.size() == QSize(list.width, list.height));
    const SkinFileResult again = ParseSkinFile(WriteSkinFile(skin));
    FUZZ_CHECK(again.skin.has_value());
    FUZZ_CHECK(again.skin->theme == skin.theme);
    FUZZ_CHECK(again.skin->textColour == skin.textColour && again.skin->gaugeColour == skin.gaugeColour);
    FUZZ_CHECK(again.skin->top.stretched == skin.top.stretched && again.skin->bottom.stretched == skin.bottom.stretched);
    FUZZ_CHECK(again.skin->top.picture.size() == skin.top.picture.size());
    FUZZ_CHECK(again.skin->bottom.picture.size() == skin.bottom.picture.size());
    FUZZ_CHECK(again.skin->top.colour == skin.top.colour && again.skin->top.transparent == skin.top.transparent);
    FUZZ_CHECK(SameLists(*again.skin, skin));
}
