/*
 * Applies the edits a user makes in the favorites tree. A request is checked first, then the
 * monitor is paused, the entry is created, renamed, trashed, copied or moved on disk, and the
 * model is updated once that succeeded. A failed disk call therefore leaves the model as it was
 * and is reported through tell. The state that pause returns goes back to resume, so a monitor
 * that was already paused stays so. Nodes, rows and paths come from the shared model, which also
 * stores the order of a folder's entries through saveOrder.
 */
#include "finding/FavoritesEditor.h"

#include "app/MessageTexts.h"
#include "finding/FavoritesModel.h"
#include "finding/FavoritesMonitor.h"
#include "platform/FavoritesFolder.h"
#include "platform/Prompts.h"

#include <QFileInfo>

// The model is bound as a reference here, so services.model must not be null. The monitor is also
// used without a check, while prompts may be null.
FavoritesEditor::FavoritesEditor(Services services, QObject* parent)
    : QObject(parent), m_services(services), m_model(*services.model)
{
}

void FavoritesEditor::tell(const QString& text) const
{
    // Without prompts a failure is silent and shows in the return value alone.
    if (m_services.prompts)
        m_services.prompts->inform(m_services.window, text);
}

FavoriteNode* FavoritesEditor::NewFolder(FavoriteNode* focused)
{
    // The placeholder stands for an empty folder, so the new folder goes beside that folder, not
    // into it.
    if (focused && focused->isPlaceholder())
        focused = focused->parent;
    FavoriteNode* parent = focused && focused->parent ? focused->parent : m_model.root();
    // This check comes before the pause, so the early return has no monitor state to restore.
    if (!m_model.ensureListed(parent))
        return nullptr;
    const bool state = m_services.monitor->pause();
    const QString folderPath = m_model.pathOf(parent);
    const QString name = UniqueEntryName(folderPath, MessageText("sNewFolder"), QString());
    QString error;
    FavoriteNode* made = nullptr;
    if (MakeFavoritesFolder(folderPath + QLatin1Char('/') + name, &error)) {
        // The new folder takes the focused entry's row and pushes that entry down: with row 2
        // focused it becomes row 2. With nothing or the root focused it goes last.
        const int row = focused && focused->parent == parent ? focused->row : parent->childCount();
        made = m_model.insertEntry(parent, row, name, true);
        m_model.saveOrder(parent);
    } else {
        tell(MessageText("sFolderNotMade").arg(error));
    }
    m_services.monitor->resume(state);
    return made;
}

bool FavoritesEditor::Rename(FavoriteNode* node, const QString& text)
{
    if (!node || !node->parent || node->isPlaceholder())
        return false;
    const QString name = ValidFavoriteName(text);
    if (name.isEmpty())
        return false;
    // A favorite keeps the last four characters of its file name as extension, so "News.url"
    // renamed to "Daily" becomes "Daily.url". A folder has none.
    const QString extension = node->isFolder() ? QString() : node->fileName.right(4);
    const QString fileName = name + extension;
    // An unchanged name ends here without a message or any disk access.
    if (fileName == node->fileName)
        return false;
    FavoriteNode* folder = node->parent;
    const QString from = m_model.pathOf(node);
    const QString to = m_model.pathOf(folder) + QLatin1Char('/') + fileName;
    const bool state = m_services.monitor->pause();
    QString error;
    const bool renamed = RenameEntry(from, to, &error);
    if (renamed) {
        // The order entry is erased while the node still carries its old name; saveOrder then
        // writes the folder with the new one.
        m_model.eraseOrder(node);
        m_model.setFileName(node, fileName);
        m_model.saveOrder(folder);
    } else {
        // An entry of that name is there already, or the system refused: nothing is replaced.
        tell(MessageText("sFavoriteNotRenamed").arg(node->name, name, error));
    }
    m_services.monitor->resume(state);
    return renamed;
}

bool FavoritesEditor::Delete(FavoriteNode* node)
{
    if (!node || !node->parent || node->isPlaceholder())
        return false;
    // Without prompts the entry goes to the trash unasked.
    if (m_services.prompts
        && !m_services.prompts->askYesNo(m_services.window,
                                         node->isFolder()
                                             ? MessageText("scfmTrashFolder").arg(node->name)
                                             : MessageText("scfmTrashFavorite").arg(node->name)))
        return false;
    // The parent and path are taken now because the node must not be used after removeNode.
    FavoriteNode* folder = node->parent;
    const QString path = m_model.pathOf(node);
    const bool state = m_services.monitor->pause();
    QString error;
    // Success also requires that the path is really gone; otherwise the node stays in the tree and
    // the user is told.
    const bool trashed = TrashEntry(path, &error) && !QFileInfo::exists(path);
    if (trashed) {
        m_model.eraseOrder(node);
        m_model.removeNode(node);
        m_model.saveOrder(folder);
    } else {
        tell(MessageText("sFavoriteNotTrashed").arg(node->name, error));
    }
    m_services.monitor->resume(state);
    return trashed;
}

bool FavoritesEditor::Drop(FavoriteNode* d, FavoriteNode* s, VTFavorites::DropMode mode, bool copy)
{
    if (!d || !s || d == s || !d->parent || d->isPlaceholder())
        return false;
    const bool state = m_services.monitor->pause();
    // Drop has many exits, so a destructor resumes the monitor on each return after the pause.
    struct Resume {
        FavoritesMonitor* monitor;
        bool state;
        ~Resume() { monitor->resume(state); }
    } resume{m_services.monitor, state};

    // Where it goes: the folder T and the place among T's children before which it goes.
    FavoriteNode* target = s->parent;
    int before = 0;
    // A drop on the placeholder of an empty folder counts as a drop on the folder itself.
    if (s->isPlaceholder()) {
        mode = VTFavorites::DropMode::On;
        s = s->parent;
    }
    switch (mode) {
    case VTFavorites::DropMode::Above:
        before = s->row;
        break;
    case VTFavorites::DropMode::Below:
        before = s->row + 1;
        break;
    case VTFavorites::DropMode::On:
        // The entry already lies in this folder, so there is nothing to move.
        if (s == d->parent)
            return false;
        if (s->isFolder()) {
            target = s;
            before = 0;
        } else {
            // Dropped on another favorite of its folder, the entry takes that one's place. From
            // row 1 onto row 3, before is 4 and the final row 3; from row 5 onto row 3 both are 3.
            before = d->row < s->row ? s->row + 1 : s->row;
        }
        break;
    }
    // Above or below the root there is no parent folder to drop into.
    if (!target)
        return false;
    m_services.tree->suppressNextClick();

    if (target == d->parent) {
        // A new place inside its folder: only the order changes.
        const int row = before > d->row ? before - 1 : before;
        m_model.moveNode(d, target, row);
        m_model.saveOrder(target);
        return true;
    }
    // No folder goes into itself or one of its own subfolders.
    for (const FavoriteNode* at = target; at; at = at->parent)
        if (at == d)
            return false;
    if (!m_model.ensureListed(target))
        return false;
    const QString base = d->isFolder() ? d->fileName : d->fileName.left(d->fileName.size() - 4);
    const QString extension = d->isFolder() ? QString() : d->fileName.right(4);
    const QString targetPath = m_model.pathOf(target);
    // An entry of the same name in the folder is never replaced: this one gets "name (n)".
    const QString fileName = UniqueEntryName(targetPath, base, extension);
    const QString from = m_model.pathOf(d);
    const QString to = targetPath + QLatin1Char('/') + fileName;
    QString error;
    if (copy) {
        if (!CopyEntry(from, to, &error)) {
            tell(MessageText("sFavoriteNotCopied").arg(d->name, error));
            return false;
        }
        // A copy leaves the dragged node untouched and adds a new one, so the source folder's
        // order needs no saving.
        m_model.insertEntry(target, before, fileName, d->isFolder());
        m_model.saveOrder(target);
        return true;
    }
    if (!MoveEntry(from, to, &error)) {
        tell(MessageText("sFavoriteNotMoved").arg(d->name, error));
        return false;
    }
    // moveNode changes the node's parent, so the old one is kept here to save its order
    // afterwards.
    FavoriteNode* oldParent = d->parent;
    m_model.eraseOrder(d);
    m_model.moveNode(d, target, before);
    m_model.setFileName(d, fileName);
    m_model.saveOrder(oldParent, false);
    m_model.saveOrder(target);
    return true;
}
