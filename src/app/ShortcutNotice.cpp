#include "app/ShortcutNotice.h"

#include "app/MessageTexts.h"
#include "platform/FavoritesFolder.h"
#include "platform/Shell.h"

#include <QFileInfo>

QString ShortcutNotOpenedText(const QString& path, const ShortcutRead& read)
{
    // Named as the favorites name it: the file's name without ".url".
    const QString name = FavoriteDisplayName({QFileInfo(path).fileName(), false});
    return MessageText("sFavoriteNotOpened").arg(name, ShortcutProblem(read));
}
