#include "mainwindow/PrivacyCleaners.h"

#include "app/AppContext.h"
#include "browsing/PrivacyCleaner.h"
#include "finding/AddressBar.h"
#include "finding/HistoryPanel.h"
#include "finding/SearchKeywords.h"
#include "finding/TypedAddresses.h"
#include "pages/PageManager.h"
#include "pages/RecentPages.h"
#include "pages/TfrmPage.h"
#include "pages/SessionFiles.h"
#include "platform/BrowsingData.h"
#include "platform/Registry.h"
#include "platform/UrlHistory.h"

PrivacyCleaner* PrivacyCleaners::create(const Services& s, QObject* parent)
{
    AppContext* ctx = s.context;
    AddressBar* address = s.address;
    SessionFiles* session = s.session;
    UrlHistory* history = s.history;
    HistoryPanel* historyPanel = s.historyPanel;
    SearchKeywords* keywords = s.keywords;
    auto* privacy = new PrivacyCleaner(*s.commands, *ctx->prompts, s.window, parent);
    privacy->setCleaner(RecordKind::TypedAddresses, [ctx, address] {
        const bool cleared = TypedAddresses(ctx->registry).clear();
        address->reloadTypedAddresses();
        return cleared;
    });
    privacy->setCleaner(RecordKind::RecentPages, [session] { return session->recent().clearAll(); });
    privacy->setCommand(RecordKind::RecentPages, [session] { session->recent().ClearRecentPages(); });
    if (ctx->browsingData) {
        BrowsingData* data = ctx->browsingData;
        privacy->setCleaner(RecordKind::FormPasswords, [ctx, data] {
            bool cleared = data->clearFormData();
            Registry* registry = ctx->registry;
            const QString key = QString::fromLatin1(RegistryKey::FormPasswords);
            if (registry && registry->keyExists(key) && !registry->deleteKey(key))
                cleared = false;
            return cleared;
        });
        if (PageManager* pages = s.pages)
            data->setOpenAddresses([pages] {
                QList<QUrl> addresses;
                for (TfrmPage* page : pages->pagesInTabOrder())
                    addresses << QUrl(page->address());
                return addresses;
            });
        privacy->setCleaner(RecordKind::Cookies, [data] { return data->clearCookies(); });
        privacy->setCleaner(RecordKind::TemporaryFiles, [data] { return data->clearCache(); });
    }
    privacy->setCleaner(RecordKind::History, [history] { return history->Clear(); });
    privacy->setAfterCommand(RecordKind::History, [historyPanel] { historyPanel->ShowHistoryByDate(); });
    privacy->setCleaner(RecordKind::SearchKeywords, [keywords] { return keywords->Clear(); });
    return privacy;
}
