/*
 * Decides at each program start whether a donation reminder is due, and provides the window that
 * opens a payment page. NextDonationReminder works on the stored strings passed to it and returns
 * the new state without writing it, so the caller has to store the result. In the window a
 * currency button hands its address to the openPage callback and closes, while the reminder box
 * writes its setting as soon as it is toggled.
 */
#include "options/TfrmDonate.h"

#include "app/HintFont.h"
#include "app/InterfaceLanguage.h"
#include "app/SettingsStore.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

DonationReminder NextDonationReminder(const QString& showDonations, const QString& dFlag,
                                      const QString& donateVersion, const QString& currentVersion)
{
    DonationReminder next{dFlag, donateVersion, false};
    // A new version counts its starts afresh.
    if (donateVersion != currentVersion) {
        // The reset comes before the "shown" test, so a reminder shown for the old version does
        // not silence the new one.
        next.donateVersion = currentVersion;
        next.dFlag = QStringLiteral("0");
    }
    if (next.dFlag == QLatin1String("shown"))
        return next;
    bool ok = false;
    int starts = next.dFlag.toInt(&ok);
    // A flag that is not a number, is negative or has reached the limit starts the count again,
    // and this start becomes number 1.
    if (!ok || starts < 0 || starts >= kStartsBeforeReminder)
        starts = 0;
    ++starts;
    // With a limit of 10, a stored "9" becomes 10 here and the reminder is shown. If reminders are
    // off, the count is held at 9 by the qMin below, so the first start after they are turned on
    // shows it.
    if (starts >= kStartsBeforeReminder && showDonations == QLatin1String("yes")) {
        next.dFlag = QStringLiteral("shown");
        next.show = true;
        return next;
    }
    next.dFlag = QString::number(qMin(starts, kStartsBeforeReminder - 1));
    return next;
}

QString TfrmDonate::PaymentAddress(const QString& currency)
{
    QUrl url(QString::fromLatin1(kDonationPage));
    QUrlQuery query;
    // For "USD" the result is the donation page followed by ?currency=USD.
    query.addQueryItem(QStringLiteral("currency"), currency);
    url.setQuery(query);
    return url.toString();
}

TfrmDonate::TfrmDonate(std::function<void(const QString&)> openPage, QWidget* parent)
    : QDialog(parent), m_openPage(std::move(openPage))
{
    setObjectName("TfrmDonate");
    setWindowTitle(tr("Donate to Orvex Browser"));
    setFont(HintFont(SmallHintSize::Keep));

    auto* text = new QLabel(tr("Orvex Browser is free. If you find it useful, a donation helps to keep it going. "
                               "Choose the currency you would like to pay in:"),
                            this);
    text->setObjectName("lblDonate");
    text->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    auto* currencies = new QHBoxLayout;
    const struct {
        const char* name;
        const char* code;
    } kCurrencies[] = {{"btnUSD", "USD"}, {"btnEUR", "EUR"}, {"btnGBP", "GBP"}, {"btnJPY", "JPY"}, {"btnCNY", "CNY"}};
    for (const auto& c : kCurrencies) {
        auto* button = new QPushButton(QString::fromLatin1(c.code), this);
        button->setObjectName(QString::fromLatin1(c.name));
        // Captured by value, since the table is local to the constructor and is gone when a button
        // is clicked.
        const QString code = QString::fromLatin1(c.code);
        connect(button, &QPushButton::clicked, this, [this, code] {
            if (m_openPage)
                m_openPage(PaymentAddress(code));
            accept();
        });
        currencies->addWidget(button);
    }
    layout->addLayout(currencies);
    cbRemind = new QCheckBox(tr("Remind me once for each new version"), this);
    cbRemind->setObjectName("cbRemind");
    // Set before toggled is connected, so loading the state does not write the setting back.
    // Closing the window later does not undo a change made here.
    cbRemind->setChecked(ReadSetting(QStringLiteral("ShowDonations")) == QLatin1String("yes"));
    connect(cbRemind, &QCheckBox::toggled, this, [](bool on) { WriteSetting(QStringLiteral("ShowDonations"), YesNo(on)); });
    layout->addWidget(cbRemind);
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName("btnClose");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    TranslateForm(this, false);
}
