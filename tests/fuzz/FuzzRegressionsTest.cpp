// The fuzz targets over the inputs kept in the tree: the seeds of fuzz/corpus/ and every input a
// fuzz run once failed on (fuzz/regressions/), so that they are checked without clang as well.
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <stdexcept>

[[noreturn]] void FuzzCheckFailed(const char* condition, const char* file, int line)
{
    throw std::runtime_error(QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(condition).toStdString());
}

namespace {
struct Target {
    const char* name;
    void (*run)(QByteArrayView);
};

const Target kTargets[] = {
    {"SettingsFile", FuzzSettingsFile},       {"RegistryFile", FuzzRegistryFile},
    {"PagesFile", FuzzPagesFile},             {"RecentsFile", FuzzRecentsFile},
    {"HomePagesFile", FuzzHomePagesFile},     {"InternetShortcut", FuzzInternetShortcut},
    {"HandOver", FuzzHandOver},               {"CommandLine", FuzzCommandLine},
    // The web search
    {"KeywordsFile", FuzzKeywordsFile},
    // The bookmark files of other browsers.
    {"BookmarkHtml", FuzzBookmarkHtml},       {"ChromiumBookmarks", FuzzChromiumBookmarks},
    {"HistoryDatabase", FuzzHistoryDatabase},
    // Page groups
    {"GroupsFile", FuzzGroupsFile},           {"GroupFile", FuzzGroupFile},
    {"ProxiesFile", FuzzProxiesFile},
    // The request filters of the engine.
    {"RequestFilters", FuzzRequestFilters},
    // The desktop's web browser.
    {"EarlierHandlers", FuzzEarlierHandlers}, {"MimeAppsList", FuzzMimeAppsList},
    // Skin files.
    {"SkinFile", FuzzSkinFile},
    // The desktop's programs and the version page.
    {"DesktopEntry", FuzzDesktopEntry},       {"VersionPage", FuzzVersionPage},
    // Interface language files.
    {"LanguageFile", FuzzLanguageFile},
    // The sites named in the engine's storage files.
    {"SiteOrigins", FuzzSiteOrigins},
};

class FuzzInputs : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzInputs, EveryKeptInputHoldsEveryCheck)
{
    const Target target = GetParam();
    int inputs = 0;
    for (const char* folder : {"corpus", "regressions"}) {
        const QDir dir(QStringLiteral(ORVEX_FUZZ_FOLDER "/%1/%2").arg(folder, target.name));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QByteArray bytes = file.readAll();
            ++inputs;
            try {
                target.run(bytes);
            } catch (const std::exception& failed) {
                ADD_FAILURE() << file.fileName().toStdString() << ": " << failed.what();
            }
        }
    }
    EXPECT_GT(inputs, 0) << "no seeds for " << target.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });
}  // namespace
