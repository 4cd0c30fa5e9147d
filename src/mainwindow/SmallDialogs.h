// The small dialogs of the Help and File menus: the tips of the day, the check for a new
// version, Open Link and the donation page, and the donation reminder of the start-up. Each
// opens without holding up the caller and goes when it closes.
#pragma once

#include <QObject>
#include <QString>

struct AppContext;
class AddressBar;
class CommandTable;
class PageManager;
class QWidget;
class UrlHistory;

class SmallDialogs : public QObject {
    Q_OBJECT
public:
    struct Services {
        QWidget* window = nullptr;  // the dialogs' parent
        AppContext* context = nullptr;
        CommandTable* commands = nullptr;
        PageManager* pages = nullptr;
        AddressBar* address = nullptr;
        UrlHistory* history = nullptr;
    };

    SmallDialogs(Services services, QObject* parent = nullptr);
    ~SmallDialogs() override;

    // actTips, actCheckNew, actOpenLink and actDonate.
    void registerCommands();
    void actTipsExecute();
    void actCheckNewExecute();
    void actOpenLinkExecute();
    void actDonateExecute();
    // At start: the next reminder is recorded, and the donation page shows when it is due.
    void runDonationReminder();

private:
    // An address from a dialog opens in a new page in front.
    void openInFront(const QString& address);

    Services m_s;
};
