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

TEST(EngineBrowsingDataTest, SitesAreFoundInTheEnginesStorageBytes)
{
    // The keys of the local storage: "META:" + site, "_" + site + NUL + key.
    static const char kLocalStorage[] = "META:http://127.0.0.1:8080\x08\x01_http://127.0.0.1:8080\0\x01secret";
    const struct {
        QByteArray bytes;
        QStringList sites;
    } cases[] = {
        {QByteArray(kLocalStorage, sizeof kLocalStorage - 1), {"http://127.0.0.1:8080"}},
        {"xx https://Example.COM/path?q=1 and http://b.example", {"https://example.com", "http://b.example"}},
        {"ftp://no.example file:///etc data:text/html,x", {}},
        {"http://", {}},
        {"http:/host.example", {}},
        {"https://host.example:123456", {"https://host.example:12345"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SiteOriginsIn(c.bytes), c.sites) << c.bytes.constData();
    // Bounded: a file naming a site at every few bytes gives at most the limit.
    QByteArray many;
    for (int i = 0; i < 5000; ++i)
        many += "http://h" + QByteArray::number(i) + ".example ";
    EXPECT_EQ(SiteOriginsIn(many).size(), 1000);
}

TEST(EngineBrowsingDataTest, ClearedSiteDataGoesWhileNoEngineRunsAndNothingElse)
{
    QTemporaryDir dir;
    const QString storage = dir.filePath("engine/storage") + "/";
    QDir().mkpath(storage + "Local Storage/leveldb");
    QDir().mkpath(storage + "IndexedDB/http_127.0.0.1_8080.indexeddb.leveldb");
    QDir().mkpath(storage + "Service Worker/CacheStorage");
    WriteFileBytes(storage + "Local Storage/leveldb/000003.log", "META:http://127.0.0.1:8080");
    WriteFileBytes(storage + "Cookies", "kept until the cookie store clears them");
    WriteFileBytes(storage + "Preferences", "kept");
    QDir().mkpath(dir.filePath("outside"));
    WriteFileBytes(dir.filePath("outside/file"), "not the engine's");
    ASSERT_TRUE(QFile::link(dir.filePath("outside"), storage + "Session Storage"));

    // Nothing was cleared: nothing goes.
    EXPECT_TRUE(EngineBrowsingData::RemoveClearedSiteData(storage));
    EXPECT_TRUE(QFileInfo::exists(storage + "Local Storage/leveldb/000003.log"));

    WriteFileBytes(EngineBrowsingData::siteDataMark(storage), "x");
    EXPECT_EQ(EngineBrowsingData::siteDataMark(storage), dir.filePath("engine/site-data-cleared"));
    EXPECT_TRUE(EngineBrowsingData::RemoveClearedSiteData(storage));
    for (const char* gone : {"Local Storage", "IndexedDB", "Service Worker", "Session Storage"})
        EXPECT_FALSE(QFileInfo::exists(storage + gone) || QFileInfo(storage + gone).isSymLink()) << gone;
    EXPECT_EQ(ReadFileBytes(storage + "Cookies"), "kept until the cookie store clears them");
    EXPECT_EQ(ReadFileBytes(storage + "Preferences"), "kept");
    EXPECT_EQ(ReadFileBytes(dir.filePath("outside/file")), "not the engine's");
    EXPECT_FALSE(QFileInfo::exists(EngineBrowsingData::siteDataMark(storage)));
}
