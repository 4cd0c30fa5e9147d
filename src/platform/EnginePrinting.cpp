#include "platform/EnginePrinting.h"

#include <QBuffer>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
// The preview's pages as images: sharp enough for paper, small enough to keep many in memory.
constexpr int kPreviewDpi = 200;
} // namespace

EnginePrinting::EnginePrinting(QWebEngineView* view) : m_view(view)
{
    connect(view, &QWebEngineView::printFinished, this, [this](bool success) {
        idle();
        emit printFinished(success);
    });
}

EnginePrinting::~EnginePrinting()
{
    // The dialogs use the printer until they go.
    delete m_dialog.data();
    delete m_preview.data();
}

void EnginePrinting::deleteWithView()
{
    delete m_dialog.data();
    delete m_preview.data();
    m_viewGoing = true;
    m_view->hide();
    m_view->setParent(nullptr);
    setParent(m_view);
    if (!m_busy)
        m_view->deleteLater();
}

void EnginePrinting::idle()
{
    m_busy = false;
    if (m_viewGoing)
        m_view->deleteLater();
}

QPrinter& EnginePrinting::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageOrientation(QPageLayout::Portrait);
        m_printer->setPageMargins(QMarginsF(0.75, 0.75, 0.75, 0.75), QPageLayout::Inch);
    }
    return *m_printer;
}

bool EnginePrinting::openDialog(QDialog* dialog)
{
    if (m_dialog || m_preview) {
        delete dialog;
        QWidget* open = m_dialog ? static_cast<QWidget*>(m_dialog.data()) : m_preview.data();
        open->raise();
        open->activateWindow();
        return false;
    }
    m_dialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return true;
}

void EnginePrinting::print(bool withDialog)
{
    if (m_busy)
        return;
    if (!withDialog) {
        startPrint();
        return;
    }
    auto* dialog = new QPrintDialog(&printer(), m_view);
    connect(dialog, &QDialog::accepted, this, &EnginePrinting::startPrint);
    openDialog(dialog);
}

void EnginePrinting::startPrint()
{
    if (m_busy)
        return;
    m_busy = true;
    m_view->print(&printer());
}

void EnginePrinting::pageSetup()
{
    openDialog(new QPageSetupDialog(&printer(), m_view));
}

void EnginePrinting::printPreview()
{
    if (m_busy || m_dialog || m_preview)
        return;
    m_busy = true;
    QPointer<EnginePrinting> self(this);
    QPrinter& paper = printer();
    m_view->page()->printToPdf(
        [self](const QByteArray& pdf) {
            if (!self)
                return;
            self->idle();
            // A page the engine could not lay out has no preview; print failures are not reported.
            if (!pdf.isEmpty() && !self->m_viewGoing)
                self->showPreview(pdf);
        },
        paper.pageLayout(), paper.pageRanges());
}

void EnginePrinting::showPreview(const QByteArray& pdf)
{
    m_previewDocument.reset();
    m_previewBytes = std::make_unique<QBuffer>();
    m_previewBytes->setData(pdf);
    m_previewBytes->open(QIODevice::ReadOnly);
    m_previewDocument = std::make_unique<QPdfDocument>();
    m_previewDocument->load(m_previewBytes.get());
    if (m_previewDocument->status() != QPdfDocument::Status::Ready || m_previewDocument->pageCount() < 1)
        return;

    auto* preview = new QPrintPreviewDialog(&printer(), m_view);
    m_preview = preview;
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // The preview paints its pages, and prints from them, while this waits for nothing: the
    // pages are laid out already.
    connect(preview, &QPrintPreviewDialog::paintRequested, this, &EnginePrinting::paintPreview);
    connect(preview, &QObject::destroyed, this, [this] {
        m_previewDocument.reset();
        m_previewBytes.reset();
    });
    preview->open();
    emit previewShown();
}

void EnginePrinting::paintPreview(QPrinter* target)
{
    if (!m_previewDocument)
        return;
    QPainter painter;
    if (!painter.begin(target))
        return;
    // The laid-out pages carry their margins: each fills the whole sheet.
    const int resolution = target->resolution();
    const QRect sheet = target->pageLayout().fullRectPixels(resolution);
    const QRect printable = target->pageLayout().paintRectPixels(resolution);
    const QPoint origin = target->fullPage() ? QPoint() : -printable.topLeft();
    const int pages = m_previewDocument->pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            target->newPage();
        const QSizeF points = m_previewDocument->pagePointSize(page);
        const QSize pixels = (points * (qMin(resolution, kPreviewDpi) / 72.0)).toSize();
        const QImage image = m_previewDocument->render(page, pixels);
        painter.drawImage(QRect(origin, sheet.size()), image);
    }
    painter.end();
}
