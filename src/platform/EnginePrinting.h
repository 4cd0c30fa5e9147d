// A page's printing: one printer with the program's page settings (portrait, margins of 0.75
// inch) for the page's whole life, the print and page setup dialogs, and the print preview. The
// engine prints in the background and says when it is done; nothing here waits for it, so the
// window goes on while a page prints or its preview is prepared.
#pragma once

#include <QObject>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <memory>

class QBuffer;
class QPdfDocument;
class QPrinter;
class QWebEngineView;

class EnginePrinting : public QObject {
    Q_OBJECT
public:
    // Prints what the view shows; the dialogs open over it.
    explicit EnginePrinting(QWebEngineView* view);
    ~EnginePrinting() override;

    // With the dialog, once the user accepts it; else at once.
    void print(bool withDialog);
    void pageSetup();
    // The document is laid out into pages first; the preview opens once they are ready.
    void printPreview();

    // The engine is printing or laying out the preview: it does one document at a time.
    bool busy() const { return m_busy; }
    QPrinter& printer();
    // The preview open now, or nullptr.
    QPrintPreviewDialog* preview() const { return m_preview; }

    // The view's owner lets it go. The engine must keep the page until it has answered what it
    // was given to print, so a busy view is hidden and goes, with this, once the engine is done.
    void deleteWithView();

signals:
    // A print the engine was given has ended.
    void printFinished(bool success);
    // The preview's pages are ready and its dialog open.
    void previewShown();

private:
    void startPrint();
    // The engine answered: it may take the next document.
    void idle();
    void showPreview(const QByteArray& pdf);
    void paintPreview(QPrinter* target);
    // Opens the dialog over the view, once at a time.
    bool openDialog(QDialog* dialog);

    QWebEngineView* m_view;
    std::unique_ptr<QPrinter> m_printer;
    bool m_busy = false;
    bool m_viewGoing = false;
    QPointer<QDialog> m_dialog;
    QPointer<QPrintPreviewDialog> m_preview;
    // The document laid out for the preview, and the bytes it reads from.
    std::unique_ptr<QBuffer> m_previewBytes;
    std::unique_ptr<QPdfDocument> m_previewDocument;
};
