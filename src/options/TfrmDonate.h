// The donation window: the payment pages of the maker's site in a few currencies, and the
// reminder that opens the window once per version, after the version has been started a few
// times, unless the user turned it off (ShowDonations, DFlag, DonateVerion).
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;

inline constexpr const char* kDonationPage = "https://orvex-browser.org/donate.html";

// The reminder's state after one start: DonateVerion names the version the count DFlag is of;
// DFlag counts its starts until the reminder has been shown ("shown").
struct DonationReminder {
    QString dFlag;
    QString donateVersion;
    bool show = false;
};
inline constexpr int kStartsBeforeReminder = 10;
DonationReminder NextDonationReminder(const QString& showDonations, const QString& dFlag,
                                      const QString& donateVersion, const QString& currentVersion);

class TfrmDonate : public QDialog {
    Q_OBJECT
public:
    // `openPage` opens a payment page in a new page in front.
    explicit TfrmDonate(std::function<void(const QString&)> openPage, QWidget* parent = nullptr);

    // The payment page for a currency ("USD").
    static QString PaymentAddress(const QString& currency);

private:
    std::function<void(const QString&)> m_openPage;
    QCheckBox* cbRemind = nullptr;
};
