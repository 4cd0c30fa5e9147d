// The document commands on the real engine: Save As through the common dialogs, Find in its bar,
// Properties through the prompts, printing and its preview while the caller goes on, and showing
// the document again in another character set.
#include "platform/EngineCharsetReload.h"
#include "platform/EngineFindBar.h"
#include "platform/EnginePrinting.h"
#include "support/EngineFixture.h"
#include "support/HttpFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QWebEngineFindTextResult>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString page(const QString& title, const QString& body)
{
    return QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>").arg(title, body);
}

} // namespace

class EngineDocument : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        http.page("/doc.html", page("Notes", "<p>needle one</p><p>needle two</p>"));
    }

    HttpFixture http;
};

TEST_F(EngineDocument, SaveAsWritesThePageWhereTheDialogSaysAndACancelSavesNothing)
{
    WebEngineView& view = make();
    ASSERT_TRUE(load(view, http.url("/doc.html")));

    // Cancelled: nothing is written and no download starts.
    view.saveAs();
    ASSERT_EQ(fileDialogs.asked.size(), 1);
    EXPECT_TRUE(fileDialogs.asked[0].startsWith("Save As|")) << fileDialogs.asked[0].toStdString();
    EXPECT_TRUE(fileDialogs.asked[0].endsWith("/Notes.html")) << fileDialogs.asked[0].toStdString();

    const QString target = folder.root() + "/saved.html";
    fileDialogs.saveAnswers = {target};
    view.saveAs();
    ASSERT_TRUE(QTest::qWaitFor([&] { return readFile(target).contains("needle two"); }, kEngineWait));
    // The cancelled one left nothing behind: this is the only download of the run.
    EXPECT_EQ(engineProfile->downloads().downloads().size(), 1);
}

TEST_F(EngineDocument, TheFindBarFindsForwardBackwardAndWithMatchCase)
{
    http.page("/three.html", page("Three", "<p>needle one</p><p>Needle two</p><p>needle three</p>"));
    WebEngineView& view = make();
    view.resize(800, 600);
    view.show();
    ASSERT_TRUE(load(view, http.url("/three.html")));
    EngineFindBar* bar = view.findBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());

    view.find();
    EXPECT_TRUE(bar->isVisible());
    // Asks no dialog: the bar is the engine's find.
    EXPECT_TRUE(fileDialogs.asked.isEmpty());
    auto* text = bar->findChild<QLineEdit*>("edtFindText");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->hasFocus() || !QApplication::focusWidget());
    QTest::keyClicks(text, "needle");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->resultText() == "1 of 3"; }, kEngineWait)) << bar->resultText().toStdString();
    QTest::keyClick(text, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->resultText() == "2 of 3"; }, kEngineWait)) << bar->resultText().toStdString();
    QTest::keyClick(text, Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->resultText() == "1 of 3"; }, kEngineWait)) << bar->resultText().toStdString();
    bar->findPrevious();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->resultText() == "3 of 3"; }, kEngineWait)) << bar->resultText().toStdString();

    // Match case counts only the capital one, and off again all three.
    bar->findChild<QCheckBox*>("chbFindMatchCase")->setChecked(true);
    text->setText("Needle");
    bar->findNext();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->resultText() == "1 of 1"; }, kEngineWait)) << bar->resultText().toStdString();
    bar->findChild<QCheckBox*>("chbFindMatchCase")->setChecked(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->resultText().endsWith("of 3"); }, kEngineWait)) << bar->resultText().toStdString();
    text->setText("absent");
    bar->findNext();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->resultText() == "Not found"; }, kEngineWait)) << bar->resultText().toStdString();

    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(EngineDocument, PropertiesNameTheTitleTheAddressAndTheDocumentsSize)
{
    WebEngineView& view = make();
    ASSERT_TRUE(load(view, http.url("/doc.html")));
    view.properties();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.propertiesShown.isEmpty(); }, kEngineWait));
    const QStringList parts = prompts.propertiesShown[0].split('|');
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], "Notes");
    EXPECT_EQ(parts[1], http.url("/doc.html").toString());
    EXPECT_GT(parts[2].toInt(), 40);
}

TEST_F(EngineDocument, PrintingRunsInTheBackgroundOneDocumentAtATime)
{
    WebEngineView& view = make();
    ASSERT_TRUE(load(view, http.url("/doc.html")));
    EnginePrinting& printing = view.printing();
    const QString output = folder.root() + "/printed.pdf";
    printing.printer().setOutputFormat(QPrinter::PdfFormat);
    printing.printer().setOutputFileName(output);
    QList<bool> finished;
    QObject::connect(&printing, &EnginePrinting::printFinished, &printing, [&](bool ok) { finished << ok; });

    view.print(false);
    EXPECT_TRUE(printing.busy());
    // Asked again while the engine prints: nothing more starts.
    view.print(false);
    view.printPreview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, kEngineWait));
    EXPECT_EQ(finished, QList<bool>{true});
    EXPECT_FALSE(printing.busy());
    EXPECT_TRUE(readFile(output).startsWith("%PDF"));
    EXPECT_EQ(printing.preview(), nullptr);
}

TEST_F(EngineDocument, ThePreviewOpensOnceItsPagesAreLaidOutWhileTheCallerGoesOn)
{
    // Long enough for more than one page.
    QString body;
    for (int i = 0; i < 200; ++i)
        body += QStringLiteral("<p>Line %1</p>").arg(i);
    http.page("/long.html", page("Long", body));
    WebEngineView& view = make();
    ASSERT_TRUE(load(view, http.url("/long.html")));
    EnginePrinting& printing = view.printing();
    int shown = 0;
    QObject::connect(&printing, &EnginePrinting::previewShown, &printing, [&] { ++shown; });

    // Returns before the engine laid anything out: nothing waits for it here.
    view.printPreview();
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(printing.busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, kEngineWait));
    QPrintPreviewDialog* preview = printing.preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    auto* pages = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages->pageCount() > 1; }, kEngineWait)) << pages->pageCount();
    // A second preview while one is open opens nothing more.
    view.printPreview();
    EXPECT_FALSE(printing.busy());
    preview->reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return printing.preview() == nullptr; }, kEngineWait));
    EXPECT_EQ(shown, 1);
}

TEST_F(EngineDocument, APageThatGoesWhileItsPreviewIsLaidOutLeavesNothingOpen)
{
    WebEngineView& view = make();
    ASSERT_TRUE(load(view, http.url("/doc.html")));
    view.printPreview();
    views.pop_back();
    // A later page loads and shows, so the engine had time to answer the one that went.
    WebEngineView& next = make();
    ASSERT_TRUE(load(next, http.url("/doc.html")));
    ASSERT_TRUE(waitForText(next, "needle two"));
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QPrintPreviewDialog*>(widget), nullptr);
}

// A Cyrillic document, sent as Western (the server is wrong) or without any character set.
class EngineCharset : public EngineFixture {
protected:
    static QByteArray cyrillicPage(qsizetype padding)
    {
        QByteArray html = "<html><head><title>Charset</title></head><body><p id='t'>";
        html += QByteArray::fromHex("cff0e8e2e5f2");  // "Привет" in windows-1251
        html += "</p><!--" + QByteArray(padding, 'x') + "--></body></html>";
        return html;
    }
    void serve(qsizetype padding, const QByteArray& contentType)
    {
        http.route("/page.html", HttpFixture::Response{200, {{"Content-Type", contentType}}, cyrillicPage(padding)});
    }
    QString word(WebEngineView& view) { return evaluate(view, "document.getElementById('t').textContent").toString(); }

    HttpFixture http;
};

TEST_F(EngineCharset, TheDocumentsOwnBytesAreShownInTheChosenCharacterSet)
{
    serve(0, "text/html; charset=iso-8859-1");
    WebEngineView& view = make();
    ASSERT_TRUE(load(view, http.url("/page.html")));
    ASSERT_EQ(word(view), QString::fromLatin1(QByteArray::fromHex("cff0e8e2e5f2")));
    view.reloadWithCharset("windows-1251");
    EXPECT_EQ(view.lastCharset(), "windows-1251");
    ASSERT_TRUE(QTest::qWaitFor([&] { return word(view) == QString::fromUtf8("Привет"); }, kEngineWait));
    EXPECT_EQ(view.locationUrl(), http.url("/page.html").toString());
}

TEST_F(EngineCharset, ADocumentTooLargeToHandBackIsLoadedAgainInTheCharacterSet)
{
    // Without a character set of its own, the engine's default encoding decides.
    serve(EngineCharsetReload::kMaxRedecodeBytes + 1024, "text/html");
    WebEngineView& view = make();
    ASSERT_TRUE(load(view, http.url("/page.html")));
    const int before = http.hits("/page.html");
    view.reloadWithCharset("windows-1251");
    ASSERT_TRUE(QTest::qWaitFor([&] { return word(view) == QString::fromUtf8("Привет"); }, kEngineWait));
    // Fetched from the server again, bypassing the cache.
    EXPECT_GT(http.hits("/page.html"), before);
}
