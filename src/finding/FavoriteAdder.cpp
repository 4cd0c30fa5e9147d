/*
 * Adds one favorite: a name is proposed, the dialog lets the user change name and folder, and the
 * shortcut file is written with the folder monitor paused. The dialog is a replaceable function,
 * so its answer is checked again here before anything is written.
 */
#include "finding/FavoriteAdder.h"

#include "app/MessageTexts.h"
#include "finding/FavoritesModel.h"
#include "finding/FavoritesMonitor.h"
#include "finding/TfrmAddFavorite.h"
#include "platform/FavoritesFolder.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

FavoriteAdder::FavoriteAdder(Services services, QObject* parent)
    : QObject(parent), m_services(services), m_model(*services.model)
{
    m_addDialog = [this](QWidget* parent, AddFavoriteRequest& request) {
        TfrmAddFavorite dialog(m_model.favoritesPath(), request.name, request.folderPath, m_services.dialogs, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        request.name = dialog.name();
        request.folderPath = dialog.folderPath();
        return true;
    };
}

void FavoriteAdder::tell(const QString& text) const
{
    if (m_services.prompts)
        m_services.prompts->inform(m_services.window, text);
}

void FavoriteAdder::ShowAddFavoriteDialog(const QString& title, const QString& url, const QString& folderPath)
{
    if (url.trimmed().isEmpty() || !m_addDialog)
        return;
    AddFavoriteRequest request;
    // The name falls back in steps: the title, the address when the title is empty, and a name
    // derived from the address when no valid characters remain.
    request.name = ValidFavoriteName(title.isEmpty() ? url : title);
    if (request.name.isEmpty())
        request.name = FavoriteNameOfAddress(url);
    request.folderPath = folderPath;
    if (!m_addDialog(m_services.window, request))
        return;
    const QString name = ValidFavoriteName(request.name);
    // An empty folder stands for the Favorites folder. Cleaning the path first resolves its ".."
    // parts, so with favorites in "/f" the choice "/f/../x" becomes "/x", is seen as "../x" and is
    // refused.
    const QString folder = QDir::cleanPath(request.folderPath.isEmpty() ? m_model.favoritesPath() : request.folderPath);
    const QString relative = QDir(m_model.favoritesPath()).relativeFilePath(folder);
    if (name.isEmpty() || relative.startsWith(QLatin1String("..")))
        return;
    if (!QFileInfo(folder).isDir() && !MakeFavoritesFolder(folder))
        return;
    // A name in use is never replaced: the new favorite gets the next free "name (n)".
    const QString file = folder + QLatin1Char('/') + UniqueEntryName(folder, name, QStringLiteral(".url"));
    QString error;
    const bool state = m_services.monitor->pause();
    if (WriteNewInternetShortcut(file, url, &error)) {
        m_lastAdded = file;
        // A folder that the model has not listed needs no refresh; it reads the disk when it is
        // listed.
        if (FavoriteNode* node = m_model.nodeForPath(folder); node && node->loaded)
            m_model.refresh(node);
    } else {
        tell(MessageText("sFavoriteNotAdded").arg(error));
    }
    m_services.monitor->resume(state);
}
