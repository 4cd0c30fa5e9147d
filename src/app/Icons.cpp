#include "app/Icons.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QStyle>
#include <QPixmap>

namespace {
QIcon drawnIcon(const QColor& colour, const QString& letter = {})
{
    QIcon icon;
    for (int size : {16, 22, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colour);
        p.setPen(colour.darker(140));
        p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
        if (!letter.isEmpty()) {
            QFont f = p.font();
            f.setBold(true);
            f.setPixelSize(size * 2 / 3);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letter);
        }
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
}  // namespace

QIcon ThemeIcon(const QString& name, const QColor& fallbackColour)
{
    QIcon icon = QIcon::fromTheme(name);
    return icon.isNull() ? drawnIcon(fallbackColour) : icon;
}

QIcon ProgramIcon()
{
    static const QIcon icon = drawnIcon(QColor(0x2a, 0x6f, 0xdb), QStringLiteral("O"));
    return icon;
}

QIcon CommandIcon(const QString& themeName)
{
    if (themeName.isEmpty())
        return QIcon();
    QIcon icon = QIcon::fromTheme(themeName);
    if (!icon.isNull())
        return icon;
    static const QHash<QString, QStyle::StandardPixmap> fromStyle{
        {"go-previous", QStyle::SP_ArrowBack},
        {"go-next", QStyle::SP_ArrowForward},
        {"go-up", QStyle::SP_ArrowUp},
        {"go-down", QStyle::SP_ArrowDown},
        {"process-stop", QStyle::SP_BrowserStop},
        {"view-refresh", QStyle::SP_BrowserReload},
        {"go-home", QStyle::SP_DirHomeIcon},
        {"window-close", QStyle::SP_TitleBarCloseButton},
        {"window-minimize", QStyle::SP_TitleBarMinButton},
        {"window-restore", QStyle::SP_TitleBarNormalButton},
        {"view-fullscreen", QStyle::SP_TitleBarMaxButton},
        {"document-open", QStyle::SP_DialogOpenButton},
        {"document-save-as", QStyle::SP_DialogSaveButton},
        {"document-new", QStyle::SP_FileIcon},
        {"window-new", QStyle::SP_FileIcon},
        {"help-contents", QStyle::SP_DialogHelpButton},
        {"help-about", QStyle::SP_MessageBoxInformation},
        {"application-exit", QStyle::SP_DialogCloseButton},
        {"edit-find", QStyle::SP_FileDialogContentsView},
        {"bookmarks", QStyle::SP_DirIcon},
        {"document-open-recent", QStyle::SP_FileDialogDetailedView},
        {"network-offline", QStyle::SP_DriveNetIcon},
        {"network-server", QStyle::SP_DriveNetIcon},
        {"edit-clear", QStyle::SP_DialogResetButton},
        {"document-print", QStyle::SP_ComputerIcon},
    };
    if (auto it = fromStyle.constFind(themeName); it != fromStyle.constEnd() && qApp)
        return qApp->style()->standardIcon(*it);
    // A drawn picture with the name's first letter keeps every button recognisable.
    const QColor colour = QColor::fromHsv(int(qHash(themeName) % 360), 140, 190);
    return drawnIcon(colour, themeName.left(1).toUpper());
}
