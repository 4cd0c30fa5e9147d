/*
 * Turns the bytes of a skin file into a SkinFile and back. The layout is a fixed header of two
 * flags and three length-prefixed texts, then ten component streams: two backgrounds and eight
 * image lists. Parsing walks the streams with one running offset and one Decoder, which carries
 * the pixel allowance and the error text from picture to picture. The first failure ends the parse
 * with an error and no skin. Reader and writer both go by position, so a change of order or field
 * size has to be made in both.
 */
#include "platform/SkinFile.h"

#include "platform/ComponentStream.h"
#include "platform/SafeFile.h"
#include "platform/WindowColours.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace {
// Eight bytes, two colour fields of 1 + 64 and a theme field of 1 + 65 make 8 + 65 + 65 + 66 =
// 204, which puts the texts at 8, 73 and 138. Changing a text limit moves everything after it.
constexpr qsizetype kHeaderBytes = 204;
constexpr qsizetype kTextColourAt = 8;
constexpr qsizetype kGaugeColourAt = 73;
constexpr qsizetype kThemeAt = 138;
constexpr int kMaxColourChars = 64;
constexpr int kMaxThemeChars = 65;

// Bounds on what a skin may make the program decode: a picture's side, its pixels, the pixels of
// all pictures of a file together, and the pictures of one list.
constexpr int kMaxPictureSide = 16384;
constexpr qint64 kMaxPicturePixels = 4LL * 1024 * 1024;
// Four pictures at the single-picture limit use this up, which is 64 MB at four bytes a pixel.
constexpr qint64 kMaxFilePixels = 16LL * 1024 * 1024;
constexpr int kMaxListImages = 1024;
constexpr int kMaxImageSide = 128;

// The position carries the meaning: 0 and 1 are the backgrounds, and i from 2 on belongs to
// lists[i - 2]. Reordering the names changes the file format.
const char* const kComponents[10] = {"bgTop",    "bgBottom",  "ilLButtons", "ilSButtons", "ilImages",
                                     "ilHot",    "ilDisable", "ilDown",     "ilMain",     "ilPage"};

// One Decoder serves a whole file, so pixelsLeft shrinks from picture to picture. Whenever
// picture() returns nothing it has set error, which callers pass on as it is.
struct Decoder {
    qint64 pixelsLeft = kMaxFilePixels;
    QString error;

    // A null image for no bytes; nothing for bytes that are no picture of the kinds read here.
    std::optional<QImage> picture(const QByteArray& bytes, const char* what)
    {
        if (bytes.isEmpty())
            return QImage();
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // The format is found from the content and then named to the reader, which keeps decoding
        // to PNG and BMP even where Qt has plugins for more kinds.
        const QByteArray format = QImageReader::imageFormat(&buffer);
        if (format != "png" && format != "bmp") {
            error = QStringLiteral("the picture of %1 is not a PNG or BMP picture").arg(QLatin1String(what));
            return std::nullopt;
        }
        buffer.seek(0);
        QImageReader reader(&buffer, format);
        reader.setAutoTransform(false);
        // The size comes from the picture's header, so an oversized picture is refused before its
        // pixels are decoded. The product is taken in 64 bits because 65536 by 65536 would
        // overflow an int.
        const QSize size = reader.size();
        const qint64 pixels = qint64(size.width()) * size.height();
        if (!size.isValid() || size.isEmpty()) {
            error = QStringLiteral("the picture of %1 is damaged").arg(QLatin1String(what));
            return std::nullopt;
        }
        // Side and area are both bounded: 16384 by 256 is exactly the 4194304 pixels allowed,
        // while 16384 by 257 is refused.
        if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
            pixels > kMaxPicturePixels || pixels > pixelsLeft) {
            error = QStringLiteral("the picture of %1 is larger than a skin needs").arg(QLatin1String(what));
            return std::nullopt;
        }
        QImage image;
        if (!reader.read(&image) || image.isNull()) {
            error = QStringLiteral("the picture of %1 is damaged").arg(QLatin1String(what));
            return std::nullopt;
        }
        pixelsLeft -= pixels;
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
};

// Reads one length byte and that many Latin-1 characters; the rest of the field is ignored. The
// whole field must lie inside bytes, which ParseSkinFile ensures by checking the header's length
// first. A failure also returns an empty text, so only error tells it from an empty field.
QString fieldText(QByteArrayView bytes, qsizetype at, int maxChars, const char* what, QString& error)
{
    // As a signed char a length byte of 200 would be -56 and pass the limit below.
    const int length = quint8(bytes[at]);
    if (length > maxChars) {
        error = QStringLiteral("the %1 in the header is %2 characters long, at most %3 fit")
                    .arg(QLatin1String(what))
                    .arg(length)
                    .arg(maxChars);
        return {};
    }
    return QString::fromLatin1(bytes.sliced(at + 1, length));
}

// A blank field leaves colour as it was, so the caller puts the default there first. The error
// text must be empty on entry, because any text in it counts as a failure here.
bool readColour(QByteArrayView bytes, qsizetype at, const char* what, qint32& colour, QString& error)
{
    const QString text = fieldText(bytes, at, kMaxColourChars, what, error);
    if (!error.isEmpty())
        return false;
    if (text.trimmed().isEmpty())
        return true;  // not given: the default stays
    const std::optional<qint32> parsed = WindowColour::Parse(text);
    if (!parsed) {
        error = QStringLiteral("the %1 \"%2\" in the header is no colour").arg(QLatin1String(what), text);
        return false;
    }
    colour = *parsed;
    return true;
}

// Each property may be absent, and out then keeps its value. A Picture or Color of the wrong kind
// fails the whole skin, while a Transparent that is not a Bool is passed over.
bool readBackground(const StreamObject& object, const char* what, SkinBackground& out, Decoder& decoder)
{
    if (const StreamValue* picture = object.property("Picture")) {
        if (picture->kind != StreamValue::Kind::Binary) {
            decoder.error = QStringLiteral("the picture of %1 is not picture data").arg(QLatin1String(what));
            return false;
        }
        std::optional<QImage> image = decoder.picture(picture->bytes, what);
        if (!image)
            return false;
        out.picture = *image;
    }
    if (const StreamValue* colour = object.property("Color")) {
        std::optional<qint32> parsed;
        // The low 32 bits are kept and read as signed, so 4278190080 and -16777216 give the same
        // colour.
        if (colour->kind == StreamValue::Kind::Int)
            parsed = qint32(quint32(quint64(colour->integer) & 0xFFFFFFFFu));
        else if (colour->kind == StreamValue::Kind::Ident || colour->kind == StreamValue::Kind::String)
            parsed = WindowColour::Parse(colour->text);
        if (!parsed) {
            decoder.error = QStringLiteral("the colour of %1 is no colour").arg(QLatin1String(what));
            return false;
        }
        out.colour = *parsed;
    }
    if (const StreamValue* transparent = object.property("Transparent"); transparent && transparent->kind == StreamValue::Kind::Bool)
        out.transparent = transparent->boolean;
    return true;
}

// Bitmap is one horizontal strip of equal cells, and the n-th name belongs to the n-th cell from
// the left. The sizes are read first because they decide where the strip is cut.
bool readImageList(const StreamObject& object, const char* what, SkinImageList& out, Decoder& decoder)
{
    auto side = [&](const char* name, int& value) {
        const StreamValue* v = object.property(name);
        if (!v)
            return true;
        // The range is tested on the stored integer, before the cast to int could cut a large
        // value down to one that fits.
        if (v->kind != StreamValue::Kind::Int || v->integer < 1 || v->integer > kMaxImageSide) {
            decoder.error = QStringLiteral("the %1 of %2 is not a size from 1 to %3")
                                .arg(QLatin1String(name), QLatin1String(what))
                                .arg(kMaxImageSide);
            return false;
        }
        value = int(v->integer);
        return true;
    };
    if (!side("Width", out.width) || !side("Height", out.height))
        return false;
    QStringList names;
    if (const StreamValue* list = object.property("Names")) {
        if (list->kind != StreamValue::Kind::List || list->items.size() > kMaxListImages) {
            decoder.error = QStringLiteral("the names of %1 are not a list of at most %2 names")
                                .arg(QLatin1String(what))
                                .arg(kMaxListImages);
            return false;
        }
        for (const StreamValue& item : list->items) {
            if (item.kind != StreamValue::Kind::String && item.kind != StreamValue::Kind::Ident) {
                decoder.error = QStringLiteral("the names of %1 hold something that is no name").arg(QLatin1String(what));
                return false;
            }
            names << item.text;
        }
    }
    const StreamValue* bitmap = object.property("Bitmap");
    // A list without names is valid and gets no images; its bitmap is not decoded and takes
    // nothing from the pixel allowance.
    if (names.isEmpty())
        return true;
    if (!bitmap || bitmap->kind != StreamValue::Kind::Binary || bitmap->bytes.isEmpty()) {
        decoder.error = QStringLiteral("%1 names pictures but holds none").arg(QLatin1String(what));
        return false;
    }
    std::optional<QImage> strip = decoder.picture(bitmap->bytes, what);
    if (!strip)
        return false;
    // Three names at width 16 need at least 48 columns; a larger strip is accepted and its surplus
    // ignored. The test is needed because QImage::copy fills what lies outside the picture with
    // transparent pixels instead of failing.
    if (qint64(strip->width()) < qint64(out.width) * names.size() || strip->height() < out.height) {
        decoder.error = QStringLiteral("the pictures of %1 are fewer than its names").arg(QLatin1String(what));
        return false;
    }
    for (int i = 0; i < names.size(); ++i)
        out.images.append({names[i], strip->copy(i * out.width, 0, out.width, out.height)});
    return true;
}

// A null image gives no bytes, the same form that Decoder::picture reads back as a null image.
QByteArray png(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return bytes;
}

// Builds the field that fieldText() reads: "ab" with a limit of 64 becomes the byte 2, the two
// letters and 62 NULs. Longer text is cut to the limit, and characters outside Latin-1 are lost.
QByteArray headerText(const QString& text, int maxChars)
{
    QByteArray latin = text.toLatin1().left(maxChars);
    // The length is taken before the byte goes in front, so it does not count itself. It has to
    // fit in one byte, which keeps maxChars at 255 or less.
    latin.prepend(char(latin.size()));
    latin.resize(maxChars + 1, '\0');
    return latin;
}
}  // namespace

// An index outside 0 to 9 gives an empty string, not null, so the result can be used as text
// unchecked.
const char* SkinComponentName(int index)
{
    return (index >= 0 && index < 10) ? kComponents[index] : "";
}

SkinFileResult ParseSkinFile(QByteArrayView bytes)
{
    SkinFileResult result;
    if (bytes.size() < kHeaderBytes) {
        result.error = QStringLiteral("the file is %1 bytes long, shorter than the %2 bytes of a skin's header")
                           .arg(bytes.size())
                           .arg(kHeaderBytes);
        return result;
    }
    SkinFile skin;
    // Any non-zero byte means stretched. Bytes 2 to 7 are not read, and WriteSkinFile leaves them
    // zero.
    skin.top.stretched = bytes[0] != 0;
    skin.bottom.stretched = bytes[1] != 0;
    // The || stops at the first failure, so the second call starts with the empty error text it
    // relies on.
    if (!readColour(bytes, kTextColourAt, "text colour", skin.textColour, result.error) ||
        !readColour(bytes, kGaugeColourAt, "gauge colour", skin.gaugeColour, result.error))
        return result;
    skin.theme = fieldText(bytes, kThemeAt, kMaxThemeChars, "theme name", result.error);
    if (!result.error.isEmpty())
        return result;

    Decoder decoder;
    qsizetype offset = kHeaderBytes;
    for (int i = 0; i < 10; ++i) {
        QString why;
        const std::optional<StreamObject> object = ReadComponent(bytes, offset, &why);
        if (!object) {
            result.error = QStringLiteral("%1 cannot be read: %2").arg(QLatin1String(kComponents[i]), why);
            return result;
        }
        // Index 2 fills lists[0] and index 9 fills lists[7].
        const bool read = i < 2 ? readBackground(*object, kComponents[i], i == 0 ? skin.top : skin.bottom, decoder)
                                : readImageList(*object, kComponents[i], skin.lists[size_t(i - 2)], decoder);
        if (!read) {
            result.error = decoder.error;
            return result;
        }
    }
    // The skin is handed over only after all ten components were read, so a caller never gets a
    // half-filled one. Bytes after the tenth are not looked at.
    result.skin = std::move(skin);
    return result;
}

SkinFileResult ReadSkinFile(const QString& path)
{
    const FileReadResult file = ReadRegularFile(path, kMaxSkinFileBytes);
    SkinFileResult result;
    switch (file.status) {
    case FileStatus::Ok:
        return ParseSkinFile(file.bytes);
    case FileStatus::Missing:
        result.error = QStringLiteral("the file is missing");
        break;
    case FileStatus::NotRegular:
        result.error = QStringLiteral("it is not a regular file");
        break;
    case FileStatus::TooLarge:
        result.error = QStringLiteral("the file is larger than %1 MB").arg(kMaxSkinFileBytes / (1024 * 1024));
        break;
    case FileStatus::Failed:
        result.error = file.error;
        break;
    }
    return result;
}

// The limits that ParseSkinFile enforces on sizes and counts are not tested here; a skin has to be
// within them to be read back.
QByteArray WriteSkinFile(const SkinFile& skin)
{
    QByteArray out(8, '\0');
    out[0] = skin.top.stretched ? 1 : 0;
    out[1] = skin.bottom.stretched ? 1 : 0;
    out += headerText(WindowColour::Text(skin.textColour), kMaxColourChars);
    out += headerText(WindowColour::Text(skin.gaugeColour), kMaxColourChars);
    out += headerText(skin.theme, kMaxThemeChars);
    Q_ASSERT(out.size() == kHeaderBytes);
    for (int i = 0; i < 10; ++i) {
        StreamObject object;
        object.name = kComponents[i];
        if (i < 2) {
            const SkinBackground& bg = i == 0 ? skin.top : skin.bottom;
            object.className = "TSkinBackground";
            // A null picture is left out, and the reader then leaves the picture unset.
            if (!bg.picture.isNull())
                object.properties.append({"Picture", StreamValue::fromBinary(png(bg.picture))});
            object.properties.append({"Color", StreamValue::fromIdent(WindowColour::Text(bg.colour))});
            object.properties.append({"Transparent", StreamValue::fromBool(bg.transparent)});
        } else {
            const SkinImageList& list = skin.lists[size_t(i - 2)];
            object.className = "TImageList";
            object.properties.append({"Width", StreamValue::fromInt(list.width)});
            object.properties.append({"Height", StreamValue::fromInt(list.height)});
            // An empty list writes only its sizes: a strip of width 0 would be a null image, and
            // the reader asks for no Bitmap when there are no names.
            if (!list.images.isEmpty()) {
                QList<StreamValue> names;
                QImage strip(list.width * int(list.images.size()), list.height, QImage::Format_ARGB32_Premultiplied);
                // A new QImage has undefined pixels; this keeps a cell transparent when its
                // picture is null and draws nothing.
                strip.fill(Qt::transparent);
                QPainter painter(&strip);
                // Source mode copies each pixel with its alpha instead of blending it with what is
                // there.
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                for (int n = 0; n < list.images.size(); ++n) {
                    names << StreamValue::fromString(list.images[n].first);
                    // Every picture is forced to the cell size, even out of proportion: 32 by 16
                    // in a 16 by 16 list is squeezed to half its width. Otherwise it could run
                    // into the next cell.
                    const QImage picture = list.images[n].second.scaled(list.width, list.height, Qt::IgnoreAspectRatio,
                                                                        Qt::SmoothTransformation);
                    painter.drawImage(n * list.width, 0, picture);
                }
                painter.end();
                object.properties.append({"Names", StreamValue::fromList(names)});
                object.properties.append({"Bitmap", StreamValue::fromBinary(png(strip))});
            }
        }
        out += WriteComponent(object);
    }
    return out;
}
