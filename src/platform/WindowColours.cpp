/*
 * Turns colour text into 32-bit values and back, and turns those values into colours to draw with.
 * Parse and Text share one name table, so a value that has a name is written as a name. Resolve
 * splits a value into its bytes or, for a flagged value, looks its index up in the palette.
 * Nothing is kept between calls, so a system colour follows a palette change once it is resolved
 * again.
 */
#include "platform/WindowColours.h"

#include <array>

namespace {
struct Named {
    const char* name;
    quint32 value;
};

// The colour constants; the system ones are 0xFF000000 plus their index.
constexpr std::array<Named, 53> kNames{{
    {"clBlack", 0x000000},        {"clMaroon", 0x000080},       {"clGreen", 0x008000},
    {"clOlive", 0x008080},        {"clNavy", 0x800000},         {"clPurple", 0x800080},
    {"clTeal", 0x808000},         {"clGray", 0x808080},         {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},          {"clLime", 0x00FF00},         {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},         {"clFuchsia", 0xFF00FF},      {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},        {"clMoneyGreen", 0xC0DCC0},   {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},        {"clMedGray", 0xA4A0A0},      {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},       {"clNone", 0x1FFFFFFF},       {"clDefault", 0x20000000},
    {"clScrollBar", 0xFF000000},  {"clBackground", 0xFF000001}, {"clActiveCaption", 0xFF000002},
    {"clInactiveCaption", 0xFF000003}, {"clMenu", 0xFF000004},  {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006}, {"clMenuText", 0xFF000007},  {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009}, {"clActiveBorder", 0xFF00000A}, {"clInactiveBorder", 0xFF00000B},
    {"clAppWorkSpace", 0xFF00000C}, {"clHighlight", 0xFF00000D}, {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F},    {"clBtnShadow", 0xFF000010},  {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012},    {"clInactiveCaptionText", 0xFF000013}, {"clBtnHighlight", 0xFF000014},
    {"cl3DDkShadow", 0xFF000015}, {"cl3DLight", 0xFF000016},    {"clInfoText", 0xFF000017},
    {"clInfoBk", 0xFF000018},     {"clHotLight", 0xFF00001A},   {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C}, {"clMenuHighlight", 0xFF00001D},
}};

// The index is the low byte of a system colour, and several indexes share one palette role. An
// index without a case of its own, such as 25, comes out as the window colour, so an unknown one
// still gives a palette colour.
QColor SystemColour(int index, const QPalette& p)
{
    using R = QPalette::ColorRole;
    switch (index) {
    case 0: return p.color(R::Mid);               // scroll bar
    case 1: return p.color(R::Dark);              // desktop
    case 2: case 13: case 27: case 29: return p.color(R::Highlight);
    case 3: case 28: return p.color(R::Mid);      // inactive caption
    case 4: case 10: case 11: case 30: return p.color(R::Window);
    case 5: return p.color(R::Base);              // window
    case 6: case 21: return p.color(R::Shadow);   // frames, the darkest 3D shadow
    case 7: case 19: return p.color(R::WindowText);
    case 8: return p.color(R::Text);              // window text
    case 9: case 14: return p.color(R::HighlightedText);
    case 12: return p.color(R::Dark);             // application work space
    case 15: return p.color(R::Button);           // button face
    case 16: return p.color(R::Dark);             // button shadow
    case 17: return p.color(QPalette::Disabled, R::Text);
    case 18: return p.color(R::ButtonText);
    case 20: return p.color(R::Light);
    case 22: return p.color(R::Midlight);
    case 23: return p.color(R::ToolTipText);
    case 24: return p.color(R::ToolTipBase);
    case 26: return p.color(R::Link);             // hot-tracked items
    default: return p.color(R::Window);
    }
}
}  // namespace

namespace WindowColour {

std::optional<qint32> Parse(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Names are tried before numbers. None of them starts with a digit, a sign or '$', so the two
    // forms cannot clash.
    for (const Named& n : kNames)
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return qint32(n.value);
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // Written as a signed or an unsigned 32-bit number.
    if (!ok || v < INT32_MIN || v > qint64(UINT32_MAX))
        return std::nullopt;
    // Keeping the low 32 bits makes both spellings of a colour meet: 4278190095 and -16777201 both
    // become 0xFF00000F, which is clBtnFace.
    return qint32(quint32(quint64(v) & 0xFFFFFFFFu));
}

QString Text(qint32 colour)
{
    // The first match wins, so the table's order decides between names of equal value: 0xC0C0C0 is
    // written as clSilver, not clLtGray, and 0x808080 as clGray, not clDkGray.
    for (const Named& n : kNames)
        if (qint32(n.value) == colour)
            return QLatin1String(n.name);
    // The cast to unsigned keeps a minus sign out of the digits. 0x123456 becomes "$00123456",
    // which Parse reads back to the same value.
    return QStringLiteral("$%1").arg(quint32(colour), 8, 16, QLatin1Char('0')).toUpper();
}

QColor Resolve(qint32 colour, const QPalette& palette)
{
    // Neither value has 0xFF or 0x80 as its high byte, so without this test clNone would come out
    // as white and clDefault as black.
    if (colour == clNone || colour == clDefault)
        return {};
    const quint32 v = quint32(colour);
    const quint32 high = v >> 24;
    // Older definitions flag system colours with 0x80 as their high byte.
    if (high == 0xFF || high == 0x80)
        return SystemColour(int(v & 0xFF), palette);
    // Red is the low byte: clMaroon, 0x000080, gives QColor(128, 0, 0).
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint32 FromColor(const QColor& colour)
{
    const QColor c = colour.toRgb();
    // Alpha is dropped and an invalid colour becomes 0, so clNone does not survive Resolve
    // followed by this.
    return qint32(quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16));
}

}  // namespace WindowColour
