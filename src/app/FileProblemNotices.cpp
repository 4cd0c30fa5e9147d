#include "app/FileProblemNotices.h"

#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <cstdio>

FileProblemNotices::FileProblemNotices()
{
    SetFileProblemHandler([this](const QString&, const QString& message) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        std::fflush(stderr);
        if (QThread::currentThread() == thread())
            tell(message);
        else
            QMetaObject::invokeMethod(this, [this, message] { tell(message); }, Qt::QueuedConnection);
    });
}

FileProblemNotices::~FileProblemNotices() { SetFileProblemHandler({}); }

void FileProblemNotices::attach(QWidget* window, QLabel* statusText)
{
    m_window = window;
    m_statusText = statusText;
    if (window && !m_pending.isEmpty())
        QTimer::singleShot(0, this, &FileProblemNotices::showPending);
}

void FileProblemNotices::tell(const QString& message)
{
    if (m_window)
        show(message);
    else
        m_pending << message;
}

void FileProblemNotices::showPending()
{
    const QStringList pending = std::exchange(m_pending, {});
    for (const QString& message : pending)
        tell(message);
}

void FileProblemNotices::show(const QString& message)
{
    if (m_statusText)
        m_statusText->setText(message);
    if (m_box) {
        m_box->setText(m_box->text() + QLatin1String("\n\n") + message);
        return;
    }
    if (m_boxShown)
        return;
    // Shown without a modal loop of its own: the window, its pages and the hand-overs of later
    // starts keep working while it is open.
    m_boxShown = true;
    auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(), message,
                                QMessageBox::Ok, m_window);
    box->setObjectName(QStringLiteral("FileProblemMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    m_box = box;
    box->show();
}
