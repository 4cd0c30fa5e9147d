// Names made from titles and suggested download names fit the file system's 255 bytes: cut
// between characters, with the extension and the number of a second copy kept.
#include "platform/EngineDownloads.h"
#include "platform/FavoritesFolder.h"
#include "platform/FileNames.h"
#include "support/FileBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <gtest/gtest.h>

namespace {

int Bytes(const QString& name)
{
    return int(name.toUtf8().size());
}

// Whether `position` in `text` falls between two characters as the user sees them.
bool AtCharacterBoundary(const QString& text, qsizetype position)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    return finder.isAtBoundary();
}

const QString kCyrillic154 = QString(154, QChar(0x0416));           // "Ж", 2 bytes each
const QString kPrecomposed220 = QString(220, QChar(0x00E9));        // "é", 2 bytes each
const QString kDecomposed120 = QStringLiteral("e\u0301").repeated(120);   // "é" as e and a mark, 3 bytes
const QString kEmoji80 = QStringLiteral("\U0001F600").repeated(80);       // a surrogate pair, 4 bytes
const QString kAscii300 = QString(300, QLatin1Char('a'));

struct Title {
    const char* label;
    QString stem;
};
const Title kLongTitles[] = {
    {"154 Cyrillic letters", kCyrillic154},
    {"220 precomposed e-acute", kPrecomposed220},
    {"120 e with a combining accent", kDecomposed120},
    {"80 emoji", kEmoji80},
    {"300 ASCII letters", kAscii300},
};

// The checks every cut name passes: within the bytes, the tail whole, the stem a prefix of the
// title ending between characters, and nothing cut that would have fitted.
void ExpectFitted(const QString& name, const QString& stem, const QString& tail)
{
    EXPECT_LE(Bytes(name), kMaxFileNameBytes);
    ASSERT_TRUE(name.endsWith(tail)) << name.toStdString();
    const QString kept = name.left(name.size() - tail.size());
    ASSERT_TRUE(stem.startsWith(kept));
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_TRUE(AtCharacterBoundary(stem, kept.size())) << "cut at " << kept.size();
    if (kept.size() < stem.size()) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, stem);
        finder.setPosition(kept.size());
        const qsizetype next = finder.toNextBoundary();
        EXPECT_GT(Bytes(stem.left(next) + tail), kMaxFileNameBytes) << "one more character would have fitted";
    }
}

}  // namespace

TEST(FileNames, ALongStemIsCutBetweenCharactersAndTheTailKept)
{
    const struct {
        QString stem, tail;
        int keptCharacters;  // QChars of the stem that are kept
    } cases[] = {
        {kCyrillic154, ".url", 125},           // 251 bytes of room, 2 each
        {kPrecomposed220, ".zip", 125},
        {kDecomposed120, ".txt", 2 * 83},      // 83 whole letters of 3 bytes
        {kEmoji80, " (2).png", 2 * 61},        // 247 bytes of room, 4 each
        {kAscii300, ".pdf", 251},
        {"short", ".txt", 5},
        {QString(255, 'x'), QString(), 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem.left(3).toStdString() + "... " + c.tail.toStdString());
        const QString name = FitFileName(c.stem, c.tail);
        EXPECT_EQ(name, c.stem.left(c.keptCharacters) + c.tail);
        ExpectFitted(name, c.stem, c.tail);
    }
    // A tail that does not fit alone is cut with the stem as one text, never past the bytes.
    const QString tail = "." + QString(300, 'z');
    EXPECT_EQ(FitFileName("name", tail), ("name" + tail).left(255));
}

TEST(FileNames, FavoritesOfLongTitlesFitWithTheirExtensionAndNumber)
{
    QTemporaryDir dir;
    for (const Title& title : kLongTitles) {
        SCOPED_TRACE(title.label);
        const QString name = ValidFavoriteName(title.stem);
        EXPECT_LE(Bytes(name), kMaxFileNameBytes);
        const QString first = UniqueEntryName(dir.path(), name, ".url");
        ExpectFitted(first, title.stem, ".url");
        WriteFileBytes(dir.path() + "/" + first, "[InternetShortcut]\r\nURL=http://a.test/\r\n");
        // The second copy of the same title keeps its number and extension within the bytes.
        const QString second = UniqueEntryName(dir.path(), name, ".url");
        ExpectFitted(second, title.stem, " (1).url");
        WriteFileBytes(dir.path() + "/" + second, "[InternetShortcut]\r\nURL=http://a.test/\r\n");
    }
}

TEST(FileNames, DownloadNamesFitWithTheirExtension)
{
    for (const Title& title : kLongTitles) {
        for (const QString extension : {QStringLiteral(".pdf"), QStringLiteral(".tar.gz")}) {
            SCOPED_TRACE(std::string(title.label) + extension.toStdString());
            const QString name = SafeDownloadName(title.stem + extension);
            ExpectFitted(name, title.stem, extension);
            // A second download of it beside the first keeps both too.
            const QString beside = UniqueDownloadPath("/downloads", name, [&](const QString& path) {
                return path == "/downloads/" + name;
            });
            ExpectFitted(beside.mid(11), title.stem, " (1)" + extension);
        }
    }
}

TEST(FileNames, DownloadNamesLoseFormatCharacters)
{
    const struct {
        QString suggested;
        QString expected;
    } cases[] = {
        // Shown as "invoiceexe.txt" with the override kept.
        {QStringLiteral("invoice\u202Etxt.exe"), "invoicetxt.exe"},
        {QStringLiteral("\u202Dleft\u202C\u2066to\u2069right.pdf"), "lefttoright.pdf"},
        {QStringLiteral("zero\u200Bwidth\uFEFF.txt"), "zerowidth.txt"},
        // A format character outside the first plane, as a surrogate pair.
        {QStringLiteral("tag\U000E0041ged.txt"), "tagged.txt"},
        {QStringLiteral("\u202E"), "download"},
        // Letters outside the first plane stay.
        {QStringLiteral("smile\U0001F600.png"), QStringLiteral("smile\U0001F600.png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suggested.toStdString());
        EXPECT_EQ(SafeDownloadName(c.suggested), c.expected);
    }
}
