// The keyword add-in layer over real libraries built for the test.
#include "finding/KeywordLibrary.h"
#include "platform/KeywordAddIn.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {
using Check = KeywordAddIn::Check;
using keyword_library::Kind;

// Whether the process holds the library at that path right now.
bool IsLoaded(const QString& path)
{
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

class KeywordAddInLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (keyword_library::Compiler().isEmpty())
            GTEST_SKIP() << "no C compiler to build the add-ins with";
    }
    // A program folder of its own, holding the add-in of that kind.
    QString programFolderWith(Kind kind)
    {
        const QString folder = dir.filePath(QStringLiteral("program%1/").arg(++folders));
        const bool built = keyword_library::Build(kind, folder + LibraryKeywordAddIn::kFileName);
        EXPECT_TRUE(built);
        return folder;
    }
    QTemporaryDir dir;
    int folders = 0;
};
}  // namespace

TEST_F(KeywordAddInLibrary, EachKindOfLibraryAnswersAsItCan)
{
    const QString address = "http://127.0.0.1/kw?q=kw:x&client=Orvex Browser&size=260";
    const struct {
        std::optional<Kind> kind;  // none: no add-in installed
        Check keyword, plain;
        std::optional<QString> converted;
    } cases[] = {
        {std::nullopt, Check::Absent, Check::Absent, std::nullopt},
        {Kind::Complete, Check::Keyword, Check::NotKeyword, address},
        {Kind::OnlyIsCNS, Check::Keyword, Check::NotKeyword, std::nullopt},
        {Kind::NoExports, Check::Unusable, Check::Unusable, std::nullopt},
        {Kind::NotALibrary, Check::Unusable, Check::Unusable, std::nullopt},
        {Kind::FillsBuffer, Check::Keyword, Check::NotKeyword, QString(261, 'x')},
    };
    for (const auto& c : cases) {
        const QString folder = c.kind ? programFolderWith(*c.kind) : dir.filePath("empty/");
        LibraryKeywordAddIn addIn(folder);
        const int kind = c.kind ? int(*c.kind) : -1;
        EXPECT_EQ(addIn.check("kw:x"), c.keyword) << kind;
        EXPECT_EQ(addIn.check("plain"), c.plain) << kind;
        EXPECT_EQ(addIn.convert("kw:x"), c.converted) << kind;
        EXPECT_EQ(addIn.convert("plain"), std::nullopt) << kind;
        // Loaded for one question and released right after.
        EXPECT_FALSE(IsLoaded(folder + LibraryKeywordAddIn::kFileName)) << kind;
    }
}

TEST_F(KeywordAddInLibrary, NothingButTheProgramFolderIsEverLoaded)
{
    const QString elsewhere = programFolderWith(Kind::Complete);
    const QString elsewhereLibrary = elsewhere + LibraryKeywordAddIn::kFileName;
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere));

    // The current folder holds an add-in: neither an empty nor a relative program folder
    // reaches it, nor does a text that names it.
    for (const QString& folder : {QString(), QString("."), QString("../program1/"), dir.filePath("empty/")}) {
        LibraryKeywordAddIn addIn(folder);
        EXPECT_EQ(addIn.check("kw:x"), Check::Absent) << folder.toStdString();
        EXPECT_EQ(addIn.check(elsewhereLibrary), Check::Absent) << folder.toStdString();
        EXPECT_EQ(addIn.convert("kw:x"), std::nullopt) << folder.toStdString();
        EXPECT_FALSE(IsLoaded(elsewhereLibrary)) << folder.toStdString();
    }
    QDir::setCurrent(saved);

    const QString program = programFolderWith(Kind::Complete);
    EXPECT_EQ(LibraryKeywordAddIn(program).libraryPath(), program + LibraryKeywordAddIn::kFileName);
    QString withoutSlash = program;
    withoutSlash.chop(1);
    EXPECT_EQ(LibraryKeywordAddIn(withoutSlash).check("kw:x"), Check::Keyword);
}
