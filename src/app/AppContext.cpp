#include "app/AppContext.h"

#include <QDir>
#include <QFileInfo>

QString ResolveProfileFolder(const QString& dataFolder, const QString& programFolder)
{
    if (!dataFolder.isEmpty()) {
        const QString folder = QDir(dataFolder).filePath(QStringLiteral("Orvex Browser"));
        QFileInfo info(folder);
        if ((info.isDir() || QDir().mkpath(folder)) && QFileInfo(folder).isWritable())
            return QDir::cleanPath(folder) + QLatin1Char('/');
    }
    return programFolder;
}
