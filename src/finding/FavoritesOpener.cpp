#include "finding/FavoritesOpener.h"

#include "app/MessageTexts.h"
#include "app/TextHelpers.h"
#include "finding/FavoritesModel.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/Prompts.h"

#include <QStringList>

FavoritesOpener::FavoritesOpener(Services services, QObject* parent)
    : QObject(parent), m_services(services), m_model(*services.model)
{
}

void FavoritesOpener::tell(const QString& text) const
{
    if (m_services.prompts)
        m_services.prompts->inform(m_services.window, text);
}

void FavoritesOpener::OpenFavorite(FavoriteNode* node, bool newPage)
{
    if (!node || !node->isFavorite() || !m_services.pages)
        return;
    // The file is read again at every open: another program may have changed it.
    QString error;
    if (!m_model.resolve(node, &error)) {
        tell(MessageText("sFavoriteNotOpened").arg(node->name, error));
        return;
    }
    const QString url = node->url;
    PageManager& pages = *m_services.pages;
    TfrmPage* active = pages.activePage();
    if (newPage || !active || (pages.heldModifiers() & Qt::ShiftModifier) || m_newFavorite)
        pages.CreatePage(false, true)->NavigatePage(url);
    else
        active->NavigatePage(url);
    emit favoriteOpened(url);
}

void FavoritesOpener::OpenAllInFolder(FavoriteNode* folder)
{
    if (!folder || !folder->isFolder() || !m_services.pages || !m_model.ensureListed(folder))
        return;
    QStringList urls;
    int unreadable = 0;
    int scripts = 0;
    for (const auto& child : folder->children) {
        if (child->isPlaceholder())
            break;
        if (!child->isFavorite())
            continue;
        if (!m_model.resolve(child.get())) {
            ++unreadable;
            continue;
        }
        // A script runs only when the user clicks its own favorite.
        if (IsScriptAddress(child->url)) {
            ++scripts;
            continue;
        }
        urls << child->url;
    }
    if (urls.size() > 100
        && !(m_services.prompts
             && m_services.prompts->askYesNo(m_services.window,
                                             MessageText("scfmOpenAllFavorites")
                                                 .arg(folder == m_model.root() ? MessageText("sFavorites") : folder->name)
                                                 .arg(urls.size()))))
        return;
    // Behind the active page, each loading at once.
    m_services.pages->OpenAll(urls, false);
    if (unreadable > 0 || scripts > 0) {
        QStringList parts;
        if (unreadable > 0)
            parts << tr("%n favorite(s) could not be read", nullptr, unreadable);
        if (scripts > 0)
            parts << tr("%n script favorite(s) were not run", nullptr, scripts);
        tell(parts.join(tr("; ")) + QLatin1Char('.'));
    }
}
