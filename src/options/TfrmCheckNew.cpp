/*
 * Fetches a small text page, reads it as one whole number and turns the window into a question, a
 * confirmation or a failure message. The constructor builds the controls, sends the request and
 * starts a single-shot deadline. Incoming data gathers in m_body; an oversized page or the
 * deadline sets its flag and aborts the request. Success, error and abort alike end in
 * replyFinished, which picks the outcome, shows it and then emits checkFinished.
 */
#include "options/TfrmCheckNew.h"

#include "app/HintFont.h"
#include "app/InterfaceLanguage.h"
#include "app/MessageTexts.h"
#include "app/Version.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <limits>

// Strips a leading UTF-8 byte order mark and surrounding white space, then reads digit by digit.
// An empty text or a sign, point or inner space leaves the default verdict NoNumber, so "12a" is
// not taken as 12.
VersionPageRead ReadVersionPage(QByteArrayView text, std::int64_t current)
{
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    text = text.trimmed();
    VersionPageRead read;
    if (text.isEmpty())
        return read;
    std::int64_t value = 0;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    bool tooLarge = false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return read;  // any other character: no number, however many digits came first
        const int digit = c - '0';
        // Tests for overflow before multiplying, since signed overflow is undefined. The largest
        // value is 9223372036854775807: after 922337203685477580 a digit 7 still fits, while an 8
        // makes the right side 922337203685477579 and sets tooLarge. The loop goes on after that,
        // so a later letter still turns the verdict into NoNumber.
        if (!tooLarge && value > (kMax - digit) / 10)
            tooLarge = true;
        if (!tooLarge)
            value = value * 10 + digit;
    }
    if (tooLarge) {
        read.verdict = VersionPageRead::Verdict::TooLarge;
        return read;
    }
    read.number = value;
    // An equal or lower number counts as Latest: with current 500, 501 is Newer while 500 and 499
    // are Latest.
    read.verdict = value > current ? VersionPageRead::Verdict::Newer : VersionPageRead::Verdict::Latest;
    return read;
}

TfrmCheckNew::TfrmCheckNew(const QString& versionPage, std::function<void(const QString&)> openPage, int timeoutMs,
                           QWidget* parent)
    : QDialog(parent),
      m_versionPage(versionPage),
      m_openPage(std::move(openPage)),
      m_timeoutMs(timeoutMs)
{
    setObjectName("TfrmCheckNew");
    setWindowTitle(tr("Check for New Version"));
    QFont f = HintFont(SmallHintSize::RaiseTo8);
    setFont(f);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    pnlCover = new QLabel(this);
    pnlCover->setObjectName("pnlCover");
    pnlCover->setWordWrap(true);
    pnlCover->setAlignment(Qt::AlignCenter);
    pnlCover->setMinimumSize(320, 60);
    lblNew = new QLabel(tr("A new version of Orvex Browser is available. Do you want to download the new version?"), this);
    lblNew->setObjectName("lblNew");
    lblNew->setWordWrap(true);
    lblNew->hide();
    lblReason = new QLabel(this);
    lblReason->setObjectName("lblReason");
    lblReason->setWordWrap(true);
    lblReason->hide();
    btnYes = new QPushButton(tr("Yes"), this);
    btnYes->setObjectName("btnYes");
    btnYes->hide();
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setDefault(true);
    connect(btnYes, &QPushButton::clicked, this, &TfrmCheckNew::btnYesClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlCover);
    layout->addWidget(lblNew);
    layout->addWidget(lblReason);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    TranslateForm(this, false);
    pnlCover->setText(MessageText("sCheckingNew"));

    m_network = new QNetworkAccessManager(this);
    QNetworkRequest request{QUrl(m_versionPage)};
    // Always the page itself, never a stored copy.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    // Signals are delivered from the event loop, so the connections made just below are in place
    // before the reply can report anything.
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        // Only the start of the page is kept: a version number is a few digits.
        const QByteArray more = m_reply->read(kMaxPageBytes + 1 - m_body.size());
        m_body += more;
        // The read asks for one byte more than the limit, which is how a page that is too long
        // shows itself: 4096 bytes pass, a 4097th trips this test. The flag must be set before
        // abort(), because abort() reports the end of the request and replyFinished tells the
        // cause by the flag.
        if (m_body.size() > kMaxPageBytes) {
            m_tooLong = true;
            m_reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, &TfrmCheckNew::replyFinished);
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        // Set before abort() for the same reason as m_tooLong: replyFinished has to find it
        // already true.
        m_timedOut = true;
        if (m_reply)
            m_reply->abort();
    });
    m_deadline->start(m_timeoutMs);
}

TfrmCheckNew::~TfrmCheckNew()
{
    // Aborting reports the end of the request: not to a window that is going away.
    if (m_reply) {
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
    }
}

QString TfrmCheckNew::DownloadAddress(const QString& versionPage)
{
    return QUrl(versionPage).resolved(QUrl(QStringLiteral("/download.html"))).toString();
}

void TfrmCheckNew::replyFinished()
{
    // m_reply is cleared below before anything is shown, so a second report of the end stops here.
    if (m_finished || !m_reply)
        return;
    m_deadline->stop();
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    // Deleted later, not at once, because this runs inside a signal of the reply itself.
    reply->deleteLater();
    // Picks up data still waiting in the reply when it finished, under the same one-byte-over
    // limit.
    if (!m_tooLong && reply->bytesAvailable() > 0)
        m_body += reply->read(kMaxPageBytes + 1 - m_body.size());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The two flags are tested before the reply's own error, because an abort also leaves an error
    // on the reply and would otherwise be shown as a network failure. A status of 0 means that no
    // HTTP answer came, which separates the HTTP error message from the unreachable one.
    if (m_timedOut) {
        // Rounds up to whole seconds: 20000 ms gives 20, 1500 ms gives 2.
        showFailure(MessageText("sVersionNoAnswer").arg((m_timeoutMs + 999) / 1000));
    } else if (m_tooLong || m_body.size() > kMaxPageBytes) {
        showFailure(MessageText("sVersionNoNumber"));
    } else if (status >= 400 || (reply->error() != QNetworkReply::NoError && status > 0)) {
        showFailure(MessageText("sVersionHttpError").arg(status));
    } else if (reply->error() != QNetworkReply::NoError) {
        showFailure(MessageText("sVersionUnreachable").arg(reply->errorString()));
    } else {
        const VersionPageRead read = ReadVersionPage(m_body, kVersionNumber);
        switch (read.verdict) {
        case VersionPageRead::Verdict::Newer:
        case VersionPageRead::Verdict::Latest:
            showNumber(read);
            break;
        case VersionPageRead::Verdict::NoNumber:
            showFailure(MessageText("sVersionNoNumber"));
            break;
        case VersionPageRead::Verdict::TooLarge:
            showFailure(MessageText("sVersionTooLarge"));
            break;
        }
    }
    // Set before the signal, so a receiver that asks finished() gets true.
    m_finished = true;
    emit checkFinished();
}

void TfrmCheckNew::showNumber(const VersionPageRead& read)
{
    // The Cancel button stays connected to reject() in both cases; just its caption changes. For a
    // newer version Yes also takes over as the default button, so Enter accepts the offer.
    if (read.verdict == VersionPageRead::Verdict::Newer) {
        pnlCover->hide();
        lblNew->show();
        btnCancel->setText(MessageText("sCaptionNo"));
        btnYes->show();
        btnYes->setDefault(true);
        btnYes->setFocus();
        return;
    }
    pnlCover->setText(MessageText("sLatestVersion"));
    btnCancel->setText(MessageText("sCaptionOK"));
}

void TfrmCheckNew::showFailure(const QString& reason)
{
    // Colours this label alone; the reason below it keeps the dialog's black text.
    QPalette palette = pnlCover->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    pnlCover->setPalette(palette);
    pnlCover->setText(MessageText("sFailDLVer"));
    lblReason->setText(reason);
    lblReason->show();
    btnCancel->setText(MessageText("sCaptionClose"));
}

void TfrmCheckNew::btnYesClick()
{
    if (m_openPage)
        m_openPage(DownloadAddress(m_versionPage));
    accept();
}
