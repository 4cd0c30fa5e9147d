/*
 * Ties four commands of the command table to handlers that each make a dialog on the heap and open
 * it without waiting for it. What a dialog needs later, such as opening an address in a new page
 * or looking up typed addresses, it gets as callbacks that come back into this object. The
 * donation reminder takes another way in: it works on stored settings and may end in the same
 * handler as the donation command.
 */
#include "mainwindow/SmallDialogs.h"

#include "app/AppContext.h"
#include "app/CommandTable.h"
#include "app/SettingsStore.h"
#include "app/Version.h"
#include "finding/AddressBar.h"
#include "finding/AddressCompletion.h"
#include "finding/TypedAddresses.h"
#include "options/TfrmCheckNew.h"
#include "options/TfrmDonate.h"
#include "options/TfrmOpenLink.h"
#include "options/TfrmTips.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/UrlHistory.h"

#include <QDir>

namespace {
// The small windows open without holding up the caller and go when they close.
void openWindowModal(QDialog* dialog)
{
    // Nobody keeps the pointer made with new, so this attribute is what frees the dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
}  // namespace

SmallDialogs::SmallDialogs(Services services, QObject* parent) : QObject(parent), m_s(services) {}

SmallDialogs::~SmallDialogs() = default;

void SmallDialogs::registerCommands()
{
    // The handlers hold this object's bare pointer, so it has to live as long as the commands can
    // be executed.
    m_s.commands->onExecute("actTips", [this] { actTipsExecute(); });
    m_s.commands->onExecute("actCheckNew", [this] { actCheckNewExecute(); });
    m_s.commands->onExecute("actOpenLink", [this] { actOpenLinkExecute(); });
    m_s.commands->onExecute("actDonate", [this] { actDonateExecute(); });
}

void SmallDialogs::openInFront(const QString& address)
{
    m_s.pages->CreatePage(false, true)->NavigatePage(address);
}

void SmallDialogs::actTipsExecute()
{
    openWindowModal(new TfrmTips(m_s.context->languageFile, m_s.window));
}

void SmallDialogs::actCheckNewExecute()
{
    openWindowModal(new TfrmCheckNew(ReadSetting("VersionPage"), [this](const QString& address) { openInFront(address); },
                                     TfrmCheckNew::kDefaultTimeoutMs, m_s.window));
}

void SmallDialogs::actOpenLinkExecute()
{
    TfrmOpenLink::Services link;
    link.pages = m_s.pages;
    link.dialogs = m_s.context->dialogs;
    // Asks the address bar at each call instead of keeping a copy, so an address stored by
    // recordTyped below can turn up while the dialog is still open.
    link.typedAddresses = [this] { return m_s.address->typedAddresses(); };
    link.suggestions = [this](const QString& typed) {
        // Typed addresses stand before those of the history in the joined list.
        return AddressSuggestions(typed, m_s.address->typedAddresses() + m_s.history->suggestions(typed, 16), 16);
    };
    link.complete = [](const QString& text, Qt::KeyboardModifiers held) {
        // The home folder is expanded in the completed text, not in the text as typed.
        return ExpandHomeFolder(CompleteTypedAddress(text, held), QDir::homePath());
    };
    link.recordTyped = [this](const QString& address) {
        const TypedAddresses typed(m_s.context->registry);
        // The list is loaded afresh, changed and saved before the address bar reloads; reloading
        // first would bring back the list without the new address.
        typed.save(WithAddressOnTop(typed.load(), address, TypedAddresses::kMaxEntries));
        m_s.address->reloadTypedAddresses();
    };
    openWindowModal(new TfrmOpenLink(link, m_s.window));
}

void SmallDialogs::actDonateExecute()
{
    openWindowModal(new TfrmDonate([this](const QString& address) { openInFront(address); }, m_s.window));
}

void SmallDialogs::runDonationReminder()
{
    const DonationReminder next = NextDonationReminder(ReadSetting("ShowDonations"), ReadSetting("DFlag"),
                                                       ReadSetting("DonateVerion"), QString::fromLatin1(kVersionText));
    // Both values are stored even when no page is shown, so the reminder moves on when
    // startupWindows is off too.
    WriteSetting("DFlag", next.dFlag);
    // The key must be spelled as in the read above, or the stored value is not found at the next
    // start.
    WriteSetting("DonateVerion", next.donateVersion);
    if (next.show && m_s.context->startupWindows)
        actDonateExecute();
}
