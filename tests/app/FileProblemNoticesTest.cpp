// Where file problems reach the user: the status text of the window and one message box that
// leaves the window usable; before a window exists they wait for it.
#include "app/FileProblemNotices.h"
#include "platform/SafeFile.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FileProblemNoticesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFileProblemReports(); }
    void TearDown() override { ResetFileProblemReports(); }
};

TEST_F(FileProblemNoticesTest, ToldBeforeTheWindowShownWithItInOneBoxThatDoesNotBlock)
{
    FileProblemNotices notices;
    ReportFileProblem("/profile/obrowser.ini", "The settings file could not be read.");
    ReportFileProblem("/profile/obrowser.ini", "The same file again.");  // once per file and run

    QMainWindow window;
    auto* status = new QLabel(&window);
    window.show();
    notices.attach(&window, status);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.messageBox() && notices.messageBox()->isVisible(); }));
    QMessageBox* box = notices.messageBox();
    EXPECT_EQ(box->text(), "The settings file could not be read.");
    EXPECT_EQ(status->text(), "The settings file could not be read.");
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // While the box is open, a problem with another file joins it.
    ReportFileProblem("/config/registry.ini", "The registry file could not be saved.");
    EXPECT_EQ(status->text(), "The registry file could not be saved.");
    EXPECT_EQ(box->text(), "The settings file could not be read.\n\nThe registry file could not be saved.");

    // Once it was closed, later problems go to the status text only.
    box->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.messageBox() == nullptr; }));
    ReportFileProblem("/profile/allowed-schemes.txt", "The list could not be saved.");
    EXPECT_EQ(status->text(), "The list could not be saved.");
    EXPECT_EQ(notices.messageBox(), nullptr);

    // Without a window (after it is gone) nothing is shown, and nothing waits for a box.
    notices.detach();
    ReportFileProblem("/profile/pages.dat", "The page list could not be saved.");
    EXPECT_EQ(status->text(), "The list could not be saved.");
}

TEST_F(FileProblemNoticesTest, TheHandlerEndsWithTheNotices)
{
    QStringList seen;
    {
        FileProblemNotices notices;
        ReportFileProblem("/a", "first");
    }
    SetFileProblemHandler([&](const QString&, const QString& message) { seen << message; });
    ReportFileProblem("/b", "second");
    SetFileProblemHandler({});
    EXPECT_EQ(seen, QStringList{"second"});
}

}  // namespace
