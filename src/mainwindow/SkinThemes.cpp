#include "mainwindow/SkinThemes.h"

#include "mainwindow/SkinStyle.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QStyle>
#include <QStyleFactory>
#include <memory>

namespace {
// What the desktop gave the program before any theme was applied: its style and palette. The
// adaptive theme follows them.
struct PlatformLook {
    QString styleKey;
    QPalette palette;
};

const PlatformLook& Platform()
{
    static const PlatformLook look = [] {
        PlatformLook l;
        QStyle* current = QApplication::style();
        if (auto* skin = qobject_cast<SkinStyle*>(current))
            l.styleKey = skin->key();
        else if (current && !current->name().isEmpty())
            l.styleKey = current->name();
        else
            l.styleKey = QStringLiteral("Fusion");
        l.palette = QApplication::palette();
        return l;
    }();
    return look;
}

QColor Mix(const QColor& a, const QColor& b, double share)
{
    return QColor::fromRgbF(float(a.redF() * (1 - share) + b.redF() * share),
                            float(a.greenF() * (1 - share) + b.greenF() * share),
                            float(a.blueF() * (1 - share) + b.blueF() * share));
}

struct Colours {
    QColor window, button, base, text, highlight, highlightedText, link;
};

QPalette Make(const Colours& c)
{
    QPalette p(c.button, c.window);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::ButtonText, c.text);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, Mix(c.base, c.window, 0.5));
    p.setColor(QPalette::Highlight, c.highlight);
    p.setColor(QPalette::HighlightedText, c.highlightedText);
    p.setColor(QPalette::ToolTipBase, c.base);
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::PlaceholderText, Mix(c.text, c.base, 0.5));
    p.setColor(QPalette::Link, c.link);
    p.setColor(QPalette::LinkVisited, Mix(c.link, c.text, 0.4));
    const QColor disabled = Mix(c.text, c.window, 0.6);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, disabled);
    p.setColor(QPalette::Disabled, QPalette::Highlight, Mix(c.highlight, c.window, 0.6));
    return p;
}
}  // namespace

QStringList ThemeNames()
{
    return {QStringLiteral("Nexos"), QStringLiteral("OfficeXP"), QStringLiteral("MonaiXP"), QStringLiteral("Tristan2"),
            QStringLiteral("Office11Adaptive")};
}

std::optional<ThemeLook> ThemeByName(const QString& name)
{
    const PlatformLook& platform = Platform();
    if (name == QLatin1String("Nexos")) {
        // Fusion as it comes: light grey bars, blue selection.
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        return ThemeLook{QStringLiteral("Fusion"), fusion ? fusion->standardPalette() : QPalette(QColor(0xEF, 0xEF, 0xEF))};
    }
    if (name == QLatin1String("OfficeXP"))
        return ThemeLook{platform.styleKey, Make({QColor(0xF1, 0xEF, 0xE2), QColor(0xEC, 0xE9, 0xD8), Qt::white,
                                                  Qt::black, QColor(0xB6, 0xBD, 0xD2), Qt::black, QColor(0x0A, 0x24, 0x6A)})};
    if (name == QLatin1String("MonaiXP"))
        return ThemeLook{QStringLiteral("Fusion"), Make({QColor(0xE3, 0xEB, 0xF6), QColor(0xD3, 0xDF, 0xF0), Qt::white,
                                                         QColor(0x10, 0x20, 0x40), QColor(0x3D, 0x6F, 0xB6), Qt::white,
                                                         QColor(0x1F, 0x4F, 0x9F)})};
    if (name == QLatin1String("Tristan2"))
        // The dark one.
        return ThemeLook{QStringLiteral("Fusion"), Make({QColor(0x2E, 0x31, 0x36), QColor(0x3A, 0x3E, 0x44),
                                                         QColor(0x1F, 0x21, 0x25), QColor(0xE6, 0xE6, 0xE6),
                                                         QColor(0xD0, 0x8A, 0x2E), Qt::black, QColor(0xE8, 0xA8, 0x50)})};
    if (name == QLatin1String("Office11Adaptive")) {
        // The desktop's own colours, the bars tinted with its selection colour.
        QPalette p = platform.palette;
        const QColor tint = p.color(QPalette::Highlight);
        p.setColor(QPalette::Window, Mix(p.color(QPalette::Window), tint, 0.18));
        p.setColor(QPalette::Button, Mix(p.color(QPalette::Button), tint, 0.28));
        return ThemeLook{platform.styleKey, p};
    }
    return std::nullopt;
}

bool ApplyTheme(const QString& name)
{
    const std::optional<ThemeLook> look = ThemeByName(name);
    if (!look)
        return false;
    auto* current = qobject_cast<SkinStyle*>(QApplication::style());
    if (!current || current->key().compare(look->styleKey, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(new SkinStyle(look->styleKey));
    if (QApplication::palette() != look->palette) {
        QApplication::setPalette(look->palette);
        // Qt tells a window of the change through its platform window, which a window not shown
        // yet has not got: each window is told here, and then what lies inside it once more, so
        // that every widget resolves from a parent that already has the new palette.
        QEvent change(QEvent::ApplicationPaletteChange);
        for (QWidget* window : QApplication::topLevelWidgets())
            QCoreApplication::sendEvent(window, &change);
        for (QWidget* widget : QApplication::allWidgets())
            if (!widget->isWindow())
                QCoreApplication::sendEvent(widget, &change);
    }
    return true;
}
