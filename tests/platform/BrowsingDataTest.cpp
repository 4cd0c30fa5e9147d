// The engine's form data in its storage folder: removed when there, links never followed, and
// a store that could not be removed is reported as not cleared.
#include "platform/BrowsingData.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(EngineBrowsingDataTest, FormDataFilesGoAndLinksAreRemovedNotFollowed)
{
    QTemporaryDir dir;
    const QString storage = dir.filePath("storage") + "/";
    QDir().mkpath(storage);
    WriteFileBytes(storage + "Web Data", "entries");
    WriteFileBytes(storage + "Cookies", "kept");
    WriteFileBytes(dir.filePath("outside"), "not the engine's");
    ASSERT_TRUE(QFile::link(dir.filePath("outside"), storage + "Login Data"));

    EngineBrowsingData data(nullptr, storage);
    EXPECT_TRUE(data.clearFormData());
    EXPECT_FALSE(QFile::exists(storage + "Web Data"));
    EXPECT_FALSE(QFileInfo(storage + "Login Data").isSymLink());
    EXPECT_EQ(ReadFileBytes(dir.filePath("outside")), "not the engine's");
    EXPECT_EQ(ReadFileBytes(storage + "Cookies"), "kept");
    // Nothing left to remove is cleared as well.
    EXPECT_TRUE(data.clearFormData());
}

TEST(EngineBrowsingDataTest, WhatCouldNotBeClearedIsNeverReportedCleared)
{
    QTemporaryDir dir;
    const QString storage = dir.filePath("storage") + "/";
    // A folder in the place of the file cannot be removed as one.
    QDir().mkpath(storage + "Web Data/inside");
    EngineBrowsingData data(nullptr, storage);
    EXPECT_FALSE(data.clearFormData());
    // Without an engine profile there are no cookies or cache to clear.
    EXPECT_FALSE(data.clearCookies());
    EXPECT_FALSE(data.clearCache());
    EXPECT_FALSE(EngineBrowsingData(nullptr, QString()).clearFormData());
}
