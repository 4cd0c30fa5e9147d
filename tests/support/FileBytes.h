// Whole files as bytes, for tests that prepare a file and judge what became of it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// Empty when the file cannot be read.
inline QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

// The lines as the program writes its lists: UTF-8, each ended by CR LF.
inline QByteArray CrLfLines(const QStringList& list)
{
    QByteArray out;
    for (const QString& line : list)
        out += line.toUtf8() + "\r\n";
    return out;
}
