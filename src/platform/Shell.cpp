#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFile>

QString ReadInternetShortcut(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Shortcut files are small; a huge file is not one.
    const QByteArray bytes = file.read(1 << 20);
    bool inSection = false;
    for (QByteArray line : bytes.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inSection = line.compare("[InternetShortcut]", Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = line.indexOf('=');
        if (inSection && eq > 0 && line.left(eq).trimmed().compare("URL", Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(line.mid(eq + 1)).trimmed();
    }
    return QString();
}

bool DesktopShell::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
