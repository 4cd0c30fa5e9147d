// The style the skins draw the bars with: a Qt style (Fusion or the platform's own) that paints
// the dock backgrounds of a skin behind the toolbars of the top and bottom docks, as one picture
// across the bars of a dock. The pictures belong to each main window (SkinDocks).
#pragma once

#include "platform/SkinFile.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPair>
#include <QPixmap>
#include <QProxyStyle>

class QMainWindow;
class QPainter;

// The two dock backgrounds of a main window and whether its bars show them.
class SkinDocks : public QObject {
    Q_OBJECT
public:
    explicit SkinDocks(QMainWindow* window);

    void setBackgrounds(const SkinBackground& top, const SkinBackground& bottom);
    void setShown(bool shown);
    bool shown() const { return m_shown; }
    // Whether the dock of that area has something to draw behind its bars.
    bool draws(Qt::ToolBarArea area) const;

    // Paints the part of the dock background under `rect` of `widget` (a bar of a dock or a
    // widget on one). False when nothing is drawn there: the style draws as usual.
    bool paint(QPainter* painter, const QWidget* widget, const QRect& rect) const;

    // The docks of the main window that holds the widget on one of its bars, or nullptr.
    static const SkinDocks* of(const QWidget* widget);

private:
    struct Dock {
        SkinBackground background;
        QPixmap picture;
        mutable QPixmap scaled;  // the stretched picture at the dock's last size
    };
    const Dock* dockOf(Qt::ToolBarArea area) const;

    QMainWindow* m_window;
    Dock m_top;
    Dock m_bottom;
    bool m_shown = false;
};

class SkinStyle : public QProxyStyle {
    Q_OBJECT
public:
    // key: the Qt style drawn with ("Fusion", the platform's own); an unknown one draws Fusion.
    explicit SkinStyle(const QString& key);
    const QString& key() const { return m_key; }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    // The style's own icons are read from their picture files at each call; every page window
    // asks for the same few for its window menu, so each is read once per text direction.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    QString m_key;
    mutable QHash<QPair<int, int>, QIcon> m_icons;
};
