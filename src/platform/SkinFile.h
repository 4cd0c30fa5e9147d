// Skin files (".skn"): the look of the main window's bars. A 204-byte header (little-endian):
//   0    top dock background stretched (non-zero: yes)
//   1    bottom dock background stretched
//   2    six bytes not used
//   8    text colour: one length byte, then up to 64 characters (a colour as window definitions
//        write it: "clBtnText", "$00FF8000", a decimal number), 65 bytes in all
//   73   progress gauge colour, the same form
//   138  theme name: one length byte, then up to 65 characters, 66 bytes in all
// then ten components in the component-streaming format ("TPF0" each): the two dock backgrounds
// bgTop and bgBottom, then the image lists ilLButtons, ilSButtons, ilImages, ilHot, ilDisable,
// ilDown, ilMain and ilPage.
//
// A dock background has the properties Picture (the bytes of a picture file), Color and
// Transparent. An image list has Width, Height, Names (a list of command names, one a picture)
// and Bitmap (the bytes of a picture file holding the pictures side by side in the order of
// Names). Other properties are read past.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QString>
#include <array>
#include <optional>

struct SkinBackground {
    QImage picture;      // null: no picture
    qint32 colour = 0x1FFFFFFF;  // clNone: no colour under the picture
    bool transparent = true;     // no colour under the picture
    bool stretched = false;      // stretched to the dock, else at its own size, repeated
};

struct SkinImageList {
    int width = 16;
    int height = 16;
    QList<std::pair<QString, QImage>> images;  // command name, its picture at width x height
};

enum class SkinList { LButtons, SButtons, Images, Hot, Disable, Down, Main, Page };
inline constexpr int kSkinListCount = 8;

struct SkinFile {
    SkinBackground top;
    SkinBackground bottom;
    qint32 textColour = qint32(0xFF000012);   // clBtnText
    qint32 gaugeColour = qint32(0xFF00000D);  // clHighlight
    QString theme;
    std::array<SkinImageList, kSkinListCount> lists;

    const SkinImageList& list(SkinList which) const { return lists[size_t(which)]; }
    SkinImageList& list(SkinList which) { return lists[size_t(which)]; }
};

// The component names in the order they follow the header.
const char* SkinComponentName(int index);  // 0..9

// Larger files are refused unread: skins are pictures for a few bars.
inline constexpr qint64 kMaxSkinFileBytes = 16LL * 1024 * 1024;

struct SkinFileResult {
    std::optional<SkinFile> skin;
    QString error;  // why the file is refused, in English, for the message
};

// The skin in the bytes, or why they are no skin. Pictures are decoded here: a picture that is
// not one, or is larger than a skin needs, refuses the whole file.
SkinFileResult ParseSkinFile(QByteArrayView bytes);
// The file at the path: a regular file of at most kMaxSkinFileBytes.
SkinFileResult ReadSkinFile(const QString& path);
// The bytes of a skin file; pictures are stored as PNG. Names and colours longer than their
// fields are cut.
QByteArray WriteSkinFile(const SkinFile& skin);
