// A virtual X display of the test's own with a real window manager on it: Xvfb on a display
// number it picks itself, openbox managing it, and what the X server says about a window
// (mapped state, geometry, frame and state atoms) read with xwininfo and xprop.
#pragma once

#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QMargins>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <ostream>

// What the X server holds about one top-level window.
struct XWindowLook {
    bool viewable = false;
    QRect client;         // the window's own area, in root coordinates
    QMargins frame;       // the window manager's frame around it (left, top, right, bottom)
    QStringList states;   // _NET_WM_STATE atoms without the prefix: FULLSCREEN, MAXIMIZED_VERT, ...
    QRect outer() const { return client.marginsAdded(frame); }
    bool has(const char* state) const { return states.contains(QString::fromLatin1(state)); }
    bool maximized() const { return has("MAXIMIZED_VERT") && has("MAXIMIZED_HORZ"); }
};

inline std::ostream& operator<<(std::ostream& os, const XWindowLook& l)
{
    const QRect& c = l.client;
    return os << (l.viewable ? "viewable " : "not viewable ") << c.x() << "," << c.y() << " " << c.width() << "x"
              << c.height() << " frame " << l.frame.left() << "," << l.frame.top() << "," << l.frame.right() << ","
              << l.frame.bottom() << " [" << l.states.join(' ').toStdString() << "]";
}

class XSession {
public:
    // Empty when everything needed is there, else what is missing.
    static QString missingTools()
    {
        QStringList missing;
        for (const char* tool : {"Xvfb", "openbox", "xwininfo", "xprop"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                missing << QString::fromLatin1(tool);
        return missing.join(", ");
    }

    // A screen of `screen` pixels whose work area leaves `bottomMargin` pixels at the bottom, as
    // a panel would.
    XSession(QSize screen, int bottomMargin) : m_screen(screen)
    {
        // Xvfb picks a free display itself and tells its number on the descriptor given.
        m_xvfb.setProgram(QStringLiteral("Xvfb"));
        m_xvfb.setArguments({"-displayfd", "1", "-screen", "0",
                             QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), "-nolisten", "tcp",
                             "-noreset"});
        m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
        m_xvfb.start();
        if (!m_xvfb.waitForStarted(kWait))
            return;
        QByteArray number;
        const bool told = QTest::qWaitFor([&] {
            number += m_xvfb.readAllStandardOutput();
            return number.contains('\n') || m_xvfb.state() == QProcess::NotRunning;
        }, kWait);
        if (!told || !number.contains('\n'))
            return;
        m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

        const QString config = m_dir.filePath("rc.xml");
        QFile rc(config);
        if (rc.open(QIODevice::WriteOnly))
            rc.write("<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                     "  <margins><top>0</top><bottom>" + QByteArray::number(bottomMargin) +
                     "</bottom><left>0</left><right>0</right></margins>\n</openbox_config>\n");
        rc.close();
        m_wm.setProcessEnvironment(toolEnvironment());
        m_wm.setProgram(QStringLiteral("openbox"));
        m_wm.setArguments({"--config-file", config});
        m_wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_wm.setStandardOutputFile(QProcess::nullDevice());
        m_wm.start();
        // Managing once it has published its check window and the work area.
        m_ready = m_wm.waitForStarted(kWait) && QTest::qWaitFor([&] {
            return x("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id")
                && workArea() == QRect(0, 0, screen.width(), screen.height() - bottomMargin);
        }, kWait);
    }
    ~XSession()
    {
        for (QProcess* p : {&m_wm, &m_xvfb})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000)) {
                    p->kill();
                    p->waitForFinished(5000);
                }
            }
    }
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool ready() const { return m_ready; }
    QString display() const { return m_display; }
    QRect screen() const { return QRect(QPoint(0, 0), m_screen); }
    // What a program shown on this display needs on top of its own environment.
    QProcessEnvironment displayEnvironment() const
    {
        QProcessEnvironment env;
        env.insert("DISPLAY", m_display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        return env;
    }

    QRect workArea() const
    {
        const QString out = x("xprop", {"-root", "_NET_WORKAREA"});
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(out);
        return m.hasMatch() ? QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                    m.captured(4).toInt())
                            : QRect();
    }

    XWindowLook look(quint64 window) const
    {
        XWindowLook l;
        const QString id = QStringLiteral("0x") + QString::number(window, 16);
        const QString info = x("xwininfo", {"-id", id});
        auto number = [&](const char* label) {
            const QRegularExpressionMatch m =
                QRegularExpression(QString::fromLatin1(label) + QStringLiteral(":\\s+(-?\\d+)")).match(info);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        l.viewable = info.contains(QLatin1String("Map State: IsViewable"));
        l.client = QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                         number("Height"));
        const QString props = x("xprop", {"-id", id, "_NET_WM_STATE", "_NET_FRAME_EXTENTS"});
        const QRegularExpressionMatch extents =
            QRegularExpression(QStringLiteral("_NET_FRAME_EXTENTS\\(CARDINAL\\) = (\\d+), (\\d+), (\\d+), (\\d+)"))
                .match(props);
        if (extents.hasMatch())
            l.frame = QMargins(extents.captured(1).toInt(), extents.captured(3).toInt(), extents.captured(2).toInt(),
                               extents.captured(4).toInt());
        const QRegularExpressionMatch states =
            QRegularExpression(QStringLiteral("_NET_WM_STATE\\(ATOM\\) = ([^\\n]*)")).match(props);
        if (states.hasMatch())
            for (QString s : states.captured(1).split(',', Qt::SkipEmptyParts))
                l.states << s.trimmed().remove(QStringLiteral("_NET_WM_STATE_"));
        return l;
    }

private:
    QProcessEnvironment toolEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_display);
        return env;
    }
    QString x(const char* tool, const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(toolEnvironment());
        p.start(QString::fromLatin1(tool), args);
        if (!p.waitForFinished(kWait))
            p.kill();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QSize m_screen;
    QTemporaryDir m_dir;
    QProcess m_xvfb;
    QProcess m_wm;
    QString m_display;
    bool m_ready = false;
};
