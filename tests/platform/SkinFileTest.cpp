// Skin files: the header's fixed layout, the component streams the pictures are stored in, the
// colours as window definitions write them, and damaged files refused whole.
#include "platform/ComponentStream.h"
#include "platform/SkinFile.h"
#include "platform/WindowColours.h"
#include "support/FileBytes.h"
#include "support/TempProfile.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QPainter>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
QImage Filled(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

QByteArray Short(const QByteArray& text)
{
    return char(text.size()) + text;
}

QByteArray Raw(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// A skin with something in every part: both backgrounds, the colours, a theme and two lists.
SkinFile SampleSkin()
{
    SkinFile skin;
    skin.top.picture = Filled(40, 10, QColor(10, 20, 30));
    skin.top.stretched = true;
    skin.top.colour = 0x00FF0000;
    skin.top.transparent = false;
    skin.bottom.picture = Filled(8, 8, QColor(200, 100, 0));
    skin.textColour = 0x000080FF;
    skin.gaugeColour = WindowColour::clBtnFace;
    skin.theme = "Tristan2";
    SkinImageList& large = skin.list(SkinList::LButtons);
    large.width = large.height = 24;
    large.images = {{"actBack", Filled(24, 24, Qt::red)}, {"actForward", Filled(24, 24, Qt::green)}};
    SkinImageList& hot = skin.list(SkinList::Hot);
    hot.width = hot.height = 21;
    hot.images = {{"actSysClose", Filled(21, 21, Qt::blue)}};
    return skin;
}

// The header of a skin file with the given colour and theme fields, as raw bytes.
QByteArray Header(const QByteArray& text, const QByteArray& gauge, const QByteArray& theme)
{
    QByteArray header(204, '\0');
    auto put = [&](int at, const QByteArray& s) {
        header[at] = char(s.size());
        header.replace(at + 1, s.size(), s);
    };
    put(8, text);
    put(73, gauge);
    put(138, theme);
    return header.left(204);
}

// Ten components with nothing in them.
QByteArray EmptyComponents()
{
    QByteArray out;
    for (int i = 0; i < 10; ++i) {
        StreamObject object;
        object.className = i < 2 ? "TSkinBackground" : "TImageList";
        object.name = SkinComponentName(i);
        out += WriteComponent(object);
    }
    return out;
}

QByteArray WithComponent(int index, const StreamObject& replacement)
{
    QByteArray out = Header("clBtnText", "clHighlight", "");
    for (int i = 0; i < 10; ++i) {
        StreamObject object;
        object.className = "TComponent";
        object.name = SkinComponentName(i);
        out += WriteComponent(i == index ? replacement : object);
    }
    return out;
}
}  // namespace

TEST(SkinFile, WrittenSkinReadsBackWithEveryPartAndTheHeaderAtItsOffsets)
{
    const SkinFile skin = SampleSkin();
    const QByteArray bytes = WriteSkinFile(skin);

    // The fixed layout: flags, then three length-prefixed fields, then the first component.
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes.mid(8, 1 + 9), QByteArray("\x09$000080FF"));
    EXPECT_EQ(bytes.mid(73, 1 + 9), QByteArray("\x09" "clBtnFace"));
    EXPECT_EQ(bytes.mid(138, 1 + 8), QByteArray("\x08Tristan2"));
    EXPECT_EQ(bytes.mid(204, 4), QByteArray("TPF0"));

    const SkinFileResult read = ParseSkinFile(bytes);
    ASSERT_TRUE(read.skin) << read.error.toStdString();
    const SkinFile& back = *read.skin;
    EXPECT_EQ(back.theme, "Tristan2");
    EXPECT_EQ(back.textColour, 0x000080FF);
    EXPECT_EQ(back.gaugeColour, WindowColour::clBtnFace);
    EXPECT_TRUE(back.top.stretched);
    EXPECT_FALSE(back.bottom.stretched);
    EXPECT_FALSE(back.top.transparent);
    EXPECT_EQ(back.top.colour, 0x00FF0000);
    EXPECT_EQ(back.top.picture.size(), QSize(40, 10));
    EXPECT_EQ(back.top.picture.pixelColor(3, 3), QColor(10, 20, 30));
    EXPECT_EQ(back.bottom.picture.pixelColor(0, 0), QColor(200, 100, 0));
    const SkinImageList& large = back.list(SkinList::LButtons);
    ASSERT_EQ(large.images.size(), 2);
    EXPECT_EQ(large.images[0].first, "actBack");
    EXPECT_EQ(large.images[1].first, "actForward");
    // Each picture is cut from its own place in the strip.
    EXPECT_EQ(large.images[0].second.pixelColor(23, 23), QColor(Qt::red));
    EXPECT_EQ(large.images[1].second.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(back.list(SkinList::Hot).images.at(0).second.size(), QSize(21, 21));
    EXPECT_TRUE(back.list(SkinList::Main).images.isEmpty());
}

TEST(SkinFile, HeaderWithEmptyColoursKeepsTheDefaultsAndOldNumbersAreRead)
{
    SkinFileResult read = ParseSkinFile(Header("", "", "") + EmptyComponents());
    ASSERT_TRUE(read.skin) << read.error.toStdString();
    EXPECT_EQ(read.skin->textColour, WindowColour::clBtnText);
    EXPECT_EQ(read.skin->gaugeColour, WindowColour::clHighlight);

    // Decimal numbers as older definitions wrote the system colours, and a plain hexadecimal one.
    read = ParseSkinFile(Header("-16777198", "$00FF8000", "Nexos") + EmptyComponents());
    ASSERT_TRUE(read.skin) << read.error.toStdString();
    EXPECT_EQ(read.skin->textColour, WindowColour::clBtnText);
    EXPECT_EQ(read.skin->gaugeColour, 0x00FF8000);
    EXPECT_EQ(read.skin->theme, "Nexos");
}

// Component streams as window definitions store them, made byte by byte.
TEST(ComponentStream, ReadsTheValueKindsOfWindowDefinitions)
{
    QByteArray bytes("TPF0");
    bytes += '\xF1';  // a flags prefix (inherited) before the class name
    bytes += Short("TImageList") + Short("ilLButtons");
    bytes += Short("Width") + Raw({0x03, 0x18, 0x01});                  // 16 bits: 280
    bytes += Short("Height") + Raw({0x04, 0xFF, 0xFF, 0xFF, 0xFF});     // 32 bits: -1
    bytes += Short("Color") + Raw({0x07}) + Short("clBtnFace");          // an identifier
    bytes += Short("Hint") + Raw({0x12, 2, 0, 0, 0, 0xE9, 0x00, 0x41, 0x00});  // wide: "\u00e9A"
    bytes += Short("Visible") + Raw({0x08});                             // false
    bytes += Short("Flags") + Raw({0x0B}) + Short("bold") + Short("italic") + Raw({0});  // a set
    bytes += Short("Items") + Raw({0x01}) + Raw({0x06}) + Short("a") + Raw({0x02, 0x05, 0x00});  // a list
    bytes += Short("Data") + Raw({0x0A, 3, 0, 0, 0}) + "xyz";           // binary
    // A collection of two items, the second with its order number before it.
    bytes += Short("Cols") + Raw({0x0E, 0x01}) + Short("Width") + Raw({0x02, 0x10, 0x00});
    bytes += Raw({0x02, 0x07, 0x01, 0x00, 0x00});
    bytes += Raw({0});                                 // end of the properties
    bytes += Short("TLabel") + Short("lbl1") + Raw({0, 0});  // a child with nothing
    bytes += Raw({0});                                 // end of the children
    bytes += "tail";

    qsizetype offset = 0;
    QString error;
    const std::optional<StreamObject> object = ReadComponent(bytes, offset, &error);
    ASSERT_TRUE(object) << error.toStdString();
    EXPECT_EQ(offset, bytes.size() - 4) << "the reader stops at the end of the component";
    EXPECT_EQ(object->className, "TImageList");
    EXPECT_EQ(object->name, "ilLButtons");
    EXPECT_EQ(object->property("width")->integer, 280);
    EXPECT_EQ(object->property("Height")->integer, -1);
    EXPECT_EQ(object->property("Color")->kind, StreamValue::Kind::Ident);
    EXPECT_EQ(object->property("Color")->text, "clBtnFace");
    EXPECT_EQ(object->property("Hint")->text, QString::fromUtf8("\xC3\xA9" "A"));
    EXPECT_FALSE(object->property("Visible")->boolean);
    EXPECT_EQ(object->property("Flags")->names, (QList<QString>{"bold", "italic"}));
    ASSERT_EQ(object->property("Items")->items.size(), 2);
    EXPECT_EQ(object->property("Items")->items[0].text, "a");
    EXPECT_EQ(object->property("Items")->items[1].integer, 5);
    EXPECT_EQ(object->property("Data")->bytes, "xyz");
    ASSERT_EQ(object->property("Cols")->collection.size(), 2);
    EXPECT_EQ(object->property("Cols")->collection[0].at(0).second.integer, 16);
    EXPECT_TRUE(object->property("Cols")->collection[1].isEmpty());
    ASSERT_EQ(object->children.size(), 1);
    EXPECT_EQ(object->children[0].name, "lbl1");
}

TEST(ComponentStream, EveryCutOfAComponentIsRefusedAndDeepNestingStops)
{
    StreamObject object;
    object.className = "TImageList";
    object.name = "ilMain";
    object.properties = {{"Width", StreamValue::fromInt(70000)}, {"Names", StreamValue::fromList({StreamValue::fromString("a")})},
                         {"Bitmap", StreamValue::fromBinary("0123456789")}};
    object.children.append(object);
    const QByteArray whole = WriteComponent(object);
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        qsizetype offset = 0;
        QString error;
        EXPECT_FALSE(ReadComponent(whole.left(cut), offset, &error)) << "cut at " << cut;
        EXPECT_FALSE(error.isEmpty());
    }

    // Lists inside lists, far deeper than any definition: refused, not a stack overflow.
    const QByteArray deep = "TPF0" + Short("T") + Short("x") + Short("p") + QByteArray(100000, '\x01');
    qsizetype offset = 0;
    QString error;
    EXPECT_FALSE(ReadComponent(deep, offset, &error));
    EXPECT_TRUE(error.contains("deep")) << error.toStdString();
}

struct ColourCase {
    const char* text;
    std::optional<qint32> value;
};

TEST(WindowColours, ParsesNamesHexadecimalAndDecimalValues)
{
    const ColourCase cases[] = {
        {"clBtnText", qint32(0xFF000012)}, {"clbtntext", qint32(0xFF000012)}, {"clRed", 0x000000FF},
        {"$000000FF", 0x000000FF},         {"255", 0x000000FF},              {"-16777198", qint32(0xFF000012)},
        {"$80000012", qint32(0x80000012)}, {" clNavy ", 0x00800000},          {"", std::nullopt},
        {"clFoo", std::nullopt},           {"$1FFFFFFFF", std::nullopt},      {"12x", std::nullopt},
    };
    for (const ColourCase& c : cases)
        EXPECT_EQ(WindowColour::Parse(QString::fromLatin1(c.text)), c.value) << c.text;

    QPalette palette(Qt::gray);
    palette.setColor(QPalette::ButtonText, QColor(1, 2, 3));
    EXPECT_EQ(WindowColour::Resolve(0x000000FF, palette), QColor(255, 0, 0)) << "values are blue, green, red";
    EXPECT_EQ(WindowColour::Resolve(0x00FF8000, palette), QColor(0, 128, 255));
    EXPECT_EQ(WindowColour::Resolve(WindowColour::clBtnText, palette), QColor(1, 2, 3));
    EXPECT_EQ(WindowColour::Resolve(qint32(0x80000012), palette), QColor(1, 2, 3)) << "the older system flag";
    EXPECT_FALSE(WindowColour::Resolve(WindowColour::clNone, palette).isValid());
    EXPECT_EQ(WindowColour::Parse(WindowColour::Text(WindowColour::FromColor(QColor(12, 34, 56)))),
              WindowColour::FromColor(QColor(12, 34, 56)));
}

struct DamagedCase {
    const char* name;
    std::function<QByteArray()> bytes;
    const char* reason;  // a part of the reason given
};

TEST(SkinFile, DamagedFilesAreRefusedWithTheirReason)
{
    const QByteArray good = WriteSkinFile(SampleSkin());
    auto withBackground = [](const StreamValue& picture) {
        StreamObject bg;
        bg.className = "TSkinBackground";
        bg.properties = {{"Picture", picture}};
        return WithComponent(0, bg);
    };
    auto withList = [](int width, int names, const QImage& strip) {
        StreamObject list;
        list.className = "TImageList";
        QList<StreamValue> all;
        for (int i = 0; i < names; ++i)
            all << StreamValue::fromString(QStringLiteral("act%1").arg(i));
        list.properties = {{"Width", StreamValue::fromInt(width)}, {"Height", StreamValue::fromInt(16)},
                           {"Names", StreamValue::fromList(all)},
                           {"Bitmap", StreamValue::fromBinary(Encoded(strip, "png"))}};
        return WithComponent(4, list);
    };
    const DamagedCase cases[] = {
        {"TruncatedHeader", [&] { return good.left(150); }, "shorter"},
        {"TruncatedInAComponent", [&] { return good.left(good.size() - 20); }, "ends early"},
        {"ColourLongerThanItsField", [] { return Header(QByteArray(65, 'x'), "", "") + EmptyComponents(); }, "at most 64"},
        {"ThemeLongerThanItsField",
         [] {
             QByteArray h = Header("", "", "");
             h[138] = char(66);
             return h + EmptyComponents();
         },
         "at most 65"},
        {"UnknownColourName", [] { return Header("clMauve", "", "") + EmptyComponents(); }, "no colour"},
        {"NoComponentAfterTheHeader", [] { return Header("", "", "") + "TPX0" + EmptyComponents(); }, "signature"},
        {"PictureThatIsText", [&] { return withBackground(StreamValue::fromBinary("this is not a picture")); }, "not a PNG"},
        {"PictureThatIsAStringProperty", [&] { return withBackground(StreamValue::fromString("x.png")); }, "not picture data"},
        {"PngCutShort", [&] { return withBackground(StreamValue::fromBinary(Encoded(Filled(50, 50, Qt::red), "png").left(60))); }, "damaged"},
        {"JpegPicture", [&] { return withBackground(StreamValue::fromBinary(Raw({0xFF, 0xD8, 0xFF, 0xE0, 0, 16}) + "JFIF")); },
         "not a PNG"},
        {"FewerPicturesThanNames", [&] { return withList(16, 3, Filled(32, 16, Qt::red)); }, "fewer"},
        {"ImageSizeZero", [&] { return withList(0, 1, Filled(16, 16, Qt::red)); }, "not a size"},
        {"UnknownValueType", [] { return Header("", "", "") + "TPF0" + Short("T") + Short("x") + Short("p") + Raw({99}); },
         "unknown value"},
    };
    for (const DamagedCase& c : cases) {
        const SkinFileResult read = ParseSkinFile(c.bytes());
        EXPECT_FALSE(read.skin) << c.name;
        EXPECT_TRUE(read.error.contains(QLatin1String(c.reason))) << c.name << ": " << read.error.toStdString();
    }
}

TEST(SkinFile, OnlyRegularFilesOfBoundedSizeAreRead)
{
    TempProfile profile;
    const QString good = profile.file("good.skn");
    WriteFileBytes(good, WriteSkinFile(SampleSkin()));
    EXPECT_TRUE(ReadSkinFile(good).skin);

    // 50 MB, most of it a hole in the file: refused before it is read.
    const QString large = profile.file("large.skn");
    WriteFileBytes(large, WriteSkinFile(SampleSkin()));
    ASSERT_TRUE(QFile(large).resize(50LL * 1024 * 1024));
    const SkinFileResult tooLarge = ReadSkinFile(large);
    EXPECT_FALSE(tooLarge.skin);
    EXPECT_TRUE(tooLarge.error.contains("larger than 16 MB")) << tooLarge.error.toStdString();

    const QString fifo = profile.file("fifo.skn");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const SkinFileResult pipe = ReadSkinFile(fifo);  // returns at once: nothing writes to it
    EXPECT_FALSE(pipe.skin);
    EXPECT_TRUE(pipe.error.contains("not a regular file"));
    EXPECT_FALSE(ReadSkinFile(profile.file("none.skn")).skin);
}

TEST(SkinPacker, PacksADrawnFolderAndRefusesAPictureThatIsNone)
{
    TempProfile work;
    const QString folder = work.root() + "/ocean";
    const QString out = work.root() + "/Ocean.skn";
    auto run = [](const QStringList& args, QString* errors = nullptr) {
        QProcess packer;
        packer.start(QStringLiteral(ORVEX_SKINPACK_BINARY), args);
        EXPECT_TRUE(packer.waitForFinished(60000));
        if (errors)
            *errors = QString::fromLocal8Bit(packer.readAllStandardError());
        return packer.exitStatus() == QProcess::NormalExit ? packer.exitCode() : -1;
    };
    ASSERT_EQ(run({"draw", "Ocean", folder}), 0);
    ASSERT_EQ(run({"pack", folder, out}), 0);
    const SkinFileResult read = ReadSkinFile(out);
    ASSERT_TRUE(read.skin) << read.error.toStdString();
    EXPECT_EQ(read.skin->theme, "MonaiXP");
    EXPECT_TRUE(read.skin->top.stretched);
    EXPECT_EQ(read.skin->top.picture.size(), QSize(640, 96));
    const SkinImageList& large = read.skin->list(SkinList::LButtons);
    EXPECT_EQ(large.width, 24);
    ASSERT_FALSE(large.images.isEmpty());
    EXPECT_EQ(large.images[0].first, "actBack");
    EXPECT_EQ(read.skin->list(SkinList::Hot).width, 21);
    EXPECT_EQ(read.skin->list(SkinList::SButtons).images.size(), large.images.size());

    // A file that is no picture stops the packer; the skin made before stays as it was.
    const QByteArray before = ReadFileBytes(out);
    WriteFileBytes(folder + "/ilMain/actBack.png", "this is no picture");
    QString errors;
    EXPECT_EQ(run({"pack", folder, out}, &errors), 1);
    EXPECT_TRUE(errors.contains("actBack.png")) << errors.toStdString();
    EXPECT_EQ(ReadFileBytes(out), before);
    EXPECT_EQ(run({"draw", "Nowhere", folder}, &errors), 1);
}
