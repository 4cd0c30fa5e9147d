/*
 * Shows one row per download and keeps it current. A row holds no progress of its own: it reads
 * its EngineDownload once when built and again at each changed signal, and its buttons call that
 * object directly. The window first takes the downloads already known, then adds a row and comes
 * forward for each added signal. Rows are only ever appended, above a stretch that must stay the
 * last layout item.
 */
#include "pages/TfrmDownloads.h"

#include "platform/EngineDownloads.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

DownloadRow::DownloadRow(EngineDownload* download, QWidget* parent) : QFrame(parent), m_download(download)
{
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    lblName = new QLabel(this);
    lblName->setObjectName("lblName");
    // A file name is outside text: without this, QLabel would render one that looks like HTML as
    // markup.
    lblName->setTextFormat(Qt::PlainText);
    QFont bold = lblName->font();
    bold.setBold(true);
    lblName->setFont(bold);
    lblName->setText(download->fileName());
    lblName->setToolTip(download->url().toDisplayString());
    layout->addWidget(lblName);

    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName("pbProgress");
    layout->addWidget(pbProgress);

    auto* bottom = new QHBoxLayout;
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setTextFormat(Qt::PlainText);
    bottom->addWidget(lblStatus, 1);
    btnCancel = new QPushButton(tr("&Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    btnOpen = new QPushButton(tr("&Open"), this);
    btnOpen->setObjectName("btnOpen");
    btnShowInFolder = new QPushButton(tr("Show in &folder"), this);
    btnShowInFolder->setObjectName("btnShowInFolder");
    for (QPushButton* button : {btnCancel, btnOpen, btnShowInFolder})
        bottom->addWidget(button);
    layout->addLayout(bottom);

    // The download is the receiver, so Qt drops these connections when either the button or the
    // download is destroyed.
    connect(btnCancel, &QPushButton::clicked, download, &EngineDownload::cancel);
    connect(btnOpen, &QPushButton::clicked, download, &EngineDownload::open);
    connect(btnShowInFolder, &QPushButton::clicked, download, &EngineDownload::showInFolder);
    connect(download, &EngineDownload::changed, this, &DownloadRow::update);
    // A download listed late may have finished already and send no further signal, so the first
    // state is read here.
    update();
}

// Hides QWidget::update(): inside this class, update() refreshes the contents and does not merely
// request a repaint.
void DownloadRow::update()
{
    const int percent = m_download->percent();
    // A range of 0 to 0 is Qt's busy animation. Once the download no longer runs, the range 0 to
    // 100 stops it.
    if (percent < 0) {
        // A size the server did not give: the bar only shows that something happens.
        pbProgress->setRange(0, m_download->state() == EngineDownload::State::Running ? 0 : 100);
    } else {
        // Set again each time, because an earlier report without a size may have left the range at
        // 0 to 0.
        pbProgress->setRange(0, 100);
        pbProgress->setValue(percent);
    }
    lblStatus->setText(m_download->statusText());
    const bool running = m_download->state() == EngineDownload::State::Running;
    const bool done = m_download->state() == EngineDownload::State::Done;
    // In a state that is neither Running nor Done all three buttons are hidden, and only the
    // status text tells what happened.
    btnCancel->setVisible(running);
    btnOpen->setVisible(done);
    btnShowInFolder->setVisible(done);
}

TfrmDownloads::TfrmDownloads(EngineDownloads& downloads, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("frmDownloads");
    setWindowTitle(tr("Downloads"));
    resize(460, 320);

    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    m_list = new QVBoxLayout(content);
    m_empty = new QLabel(tr("No downloads in this session."), content);
    m_empty->setObjectName("lblNoDownloads");
    m_list->addWidget(m_empty);
    m_list->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    // These rows do not show the window; only downloads added later do.
    for (EngineDownload* download : downloads.downloads())
        addDownload(download);
    connect(&downloads, &EngineDownloads::added, this, [this](EngineDownload* download) {
        addDownload(download);
        showWindow();
    });
}

void TfrmDownloads::showWindow()
{
    show();
    raise();
}

void TfrmDownloads::addDownload(EngineDownload* download)
{
    // The hidden label keeps its place in the layout. With label and stretch the count is 2, so
    // the first row goes in at index 1 and the second at index 2.
    m_empty->hide();
    auto* row = new DownloadRow(download, m_list->parentWidget());
    // Numbered before the row is appended, so the first is download0.
    row->setObjectName(QStringLiteral("download%1").arg(m_rows.size()));
    // Above the stretch that keeps the rows at the top.
    m_list->insertWidget(m_list->count() - 1, row);
    m_rows << row;
}
