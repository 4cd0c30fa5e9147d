// The program's own open-file dialog: what it lists of a folder with a dot folder in it.
#include "platform/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// The names the dialog lists in `folder` once it has read it.
QStringList ListedIn(QFileDialog& dialog, const QString& folder)
{
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model)
        return {};
    const QModelIndex root = model->index(folder);
    // The folder is read on a thread of the model's: its entries come in a moment later.
    if (!QTest::qWaitFor([&] { return model->rowCount(root) > 0; }, 10000))
        return {};
    QStringList names;
    for (int row = 0; row < model->rowCount(root); ++row)
        names << model->index(row, 0, root).data().toString();
    names.sort();
    return names;
}
}  // namespace

TEST(OpenFileDialog, HiddenFoldersAreListedOnlyWhenAskedFor)
{
    QTemporaryDir dir;
    // The dialog keeps the folders it visited in the user's settings: here in the test's own.
    QTemporaryDir config;
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, config.path());
    ASSERT_TRUE(QDir(dir.path()).mkpath(".lists"));
    for (const QString& file : {dir.path() + "/.lists/proxies.txt", dir.path() + "/visible.txt"}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The plain dialog first: a hidden folder visited before is listed again by the next dialog.
    const struct {
        HiddenFiles hidden;
        QStringList listed;
    } cases[] = {
        {HiddenFiles::Left, {"visible.txt"}},
        {HiddenFiles::Listed, {".lists", "visible.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.hidden));
        QStringList listed;
        bool seen = false;
        // The dialog is modal: it is answered from the event loop it runs.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || seen)
                return;
            seen = true;
            answer.stop();
            listed = ListedIn(*dialog, dir.path());
            dialog->reject();
        });
        answer.start(20);
        QtFileDialogs dialogs;
        const QStringList result = dialogs.openFiles(nullptr, "Import Proxies", dir.path(), "All Files (*)", c.hidden);
        EXPECT_TRUE(seen);
        EXPECT_EQ(listed, c.listed);
        EXPECT_TRUE(result.isEmpty());
    }
    const QString userConfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, userConfig);
}
