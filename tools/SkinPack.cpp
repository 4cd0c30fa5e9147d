// orvex_skinpack: makes skin files.
//
//   orvex_skinpack pack <folder> <file.skn>   packs the folder's pictures into a skin file
//   orvex_skinpack draw <design> <folder>     draws the pictures of a skin that comes with the
//                                             program (default, Ocean, Ember) into the folder
//
// A skin folder holds skin.ini and the pictures it names:
//   [Skin]    Theme=MonaiXP  TextColour=clBtnText  GaugeColour=$00C08020
//   [Top], [Bottom]   Picture=top.png  Stretched=yes  Color=clBtnFace  Transparent=no
// and one folder per image list (ilLButtons, ilSButtons, ilImages, ilHot, ilDisable, ilDown,
// ilMain, ilPage) of pictures named after their commands ("actBack.png"). Pictures are scaled to
// their list's size: 24 for the large standard buttons, 21 for the page-window buttons, 16 else.
#include "SkinDrawings.h"

#include "platform/SafeFile.h"
#include "platform/SkinFile.h"
#include "platform/WindowColours.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <cstdio>

namespace {
int Fail(const QString& message)
{
    std::fprintf(stderr, "orvex_skinpack: %s\n", qPrintable(message));
    return 1;
}

int ListSide(int list)
{
    switch (SkinList(list)) {
    case SkinList::LButtons:
        return 24;
    case SkinList::Images:
    case SkinList::Hot:
    case SkinList::Disable:
    case SkinList::Down:
        return 21;
    default:
        return 16;
    }
}

bool ReadColour(const QSettings& ini, const QString& key, qint32& colour, QString& error)
{
    const QString text = ini.value(key).toString();
    if (text.isEmpty())
        return true;
    const std::optional<qint32> parsed = WindowColour::Parse(text);
    if (!parsed) {
        error = QStringLiteral("%1=%2 is no colour").arg(key, text);
        return false;
    }
    colour = *parsed;
    return true;
}

bool ReadBackground(const QDir& folder, QSettings& ini, const QString& group, SkinBackground& out, QString& error)
{
    ini.beginGroup(group);
    const QString picture = ini.value("Picture").toString();
    if (!picture.isEmpty()) {
        out.picture = QImage(folder.filePath(picture));
        if (out.picture.isNull()) {
            ini.endGroup();
            error = QStringLiteral("%1 is no picture").arg(folder.filePath(picture));
            return false;
        }
    }
    out.stretched = ini.value("Stretched", "no").toString() == QLatin1String("yes");
    out.transparent = ini.value("Transparent", "yes").toString() == QLatin1String("yes");
    const bool ok = ReadColour(ini, QStringLiteral("Color"), out.colour, error);
    ini.endGroup();
    return ok;
}

int Pack(const QString& folderPath, const QString& outPath)
{
    const QDir folder(folderPath);
    if (!QFileInfo::exists(folder.filePath("skin.ini")))
        return Fail(QStringLiteral("%1 has no skin.ini").arg(folderPath));
    QSettings ini(folder.filePath("skin.ini"), QSettings::IniFormat);
    SkinFile skin;
    QString error;
    ini.beginGroup("Skin");
    skin.theme = ini.value("Theme").toString();
    const bool colours = ReadColour(ini, QStringLiteral("TextColour"), skin.textColour, error) &&
                         ReadColour(ini, QStringLiteral("GaugeColour"), skin.gaugeColour, error);
    ini.endGroup();
    if (!colours || !ReadBackground(folder, ini, "Top", skin.top, error) ||
        !ReadBackground(folder, ini, "Bottom", skin.bottom, error))
        return Fail(error);
    for (int list = 0; list < kSkinListCount; ++list) {
        SkinImageList& images = skin.lists[size_t(list)];
        images.width = images.height = ListSide(list);
        const QDir dir(folder.filePath(QString::fromLatin1(SkinComponentName(list + 2))));
        for (const QString& file : dir.entryList({"*.png", "*.bmp"}, QDir::Files, QDir::Name)) {
            QImage picture(dir.filePath(file));
            if (picture.isNull())
                return Fail(QStringLiteral("%1 is no picture").arg(dir.filePath(file)));
            images.images.append({QFileInfo(file).completeBaseName(), picture});
        }
    }
    const QByteArray bytes = WriteSkinFile(skin);
    // What is packed must read back as it was meant.
    const SkinFileResult check = ParseSkinFile(bytes);
    if (!check.skin)
        return Fail(QStringLiteral("the packed skin does not read back: %1").arg(check.error));
    const FileWriteResult written = WriteFileAtomically(outPath, bytes);
    if (!written.ok())
        return Fail(QStringLiteral("%1 could not be written: %2").arg(outPath, written.error));
    std::printf("%s: %lld bytes\n", qPrintable(outPath), static_cast<long long>(bytes.size()));
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("pack"))
        return Pack(args[2], args[3]);
    if (args.size() == 4 && args[1] == QLatin1String("draw")) {
        QString error;
        if (!DrawSkinFolder(args[2], args[3], &error))
            return Fail(error);
        return 0;
    }
    std::fprintf(stderr,
                 "usage: orvex_skinpack pack <folder> <file.skn>\n"
                 "       orvex_skinpack draw <default|Ocean|Ember> <folder>\n");
    return 2;
}
