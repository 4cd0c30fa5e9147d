// The check for a new version: the version page on the maker's site holds the number of the
// newest version; the window fetches it in the background, within a time limit, and offers the
// download page when that number is greater than this version's. Nothing but a number read in
// full ever offers a download.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTimer;

inline constexpr const char* kDefaultVersionPage = "https://orvex-browser.org/update/version.htm";

// What the text of a version page says: trimmed, it must be the digits 0 to 9 and nothing else,
// and fit a 64-bit integer.
struct VersionPageRead {
    enum class Verdict { Newer, Latest, NoNumber, TooLarge };
    Verdict verdict = Verdict::NoNumber;
    std::int64_t number = 0;
};
VersionPageRead ReadVersionPage(QByteArrayView text, std::int64_t current);

class TfrmCheckNew : public QDialog {
    Q_OBJECT
public:
    // How much of a version page is read; a longer one holds no version number.
    static constexpr qsizetype kMaxPageBytes = 4096;
    static constexpr int kDefaultTimeoutMs = 20000;

    // Starts the check at once. `openPage` opens the download page in a new page in front.
    TfrmCheckNew(const QString& versionPage, std::function<void(const QString&)> openPage,
                 int timeoutMs = kDefaultTimeoutMs, QWidget* parent = nullptr);
    ~TfrmCheckNew() override;

    // The address of the download page: "/download.html" on the version page's site.
    static QString DownloadAddress(const QString& versionPage);

    bool finished() const { return m_finished; }

signals:
    // The check has an answer (a number, or a failure) and the window shows it.
    void checkFinished();

private:
    void replyFinished();
    void showNumber(const VersionPageRead& read);
    void showFailure(const QString& reason);
    void btnYesClick();

    QString m_versionPage;
    std::function<void(const QString&)> m_openPage;
    int m_timeoutMs;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer* m_deadline = nullptr;
    QByteArray m_body;
    bool m_tooLong = false;
    bool m_timedOut = false;
    bool m_finished = false;

    QLabel* pnlCover = nullptr;
    QLabel* lblNew = nullptr;
    QLabel* lblReason = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnCancel = nullptr;
};
