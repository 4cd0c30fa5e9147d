// Keyword add-ins for tests, built on the spot with the system's C compiler: the real library
// format, loaded the way the program loads it. The add-in resolves texts that begin with "kw:"
// (and "orvex") and answers with an address that shows the keyword, the client name and the
// buffer size it was told.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace keyword_library {

enum class Kind {
    Complete,      // IsCNS and ConvertCNS2URL
    OnlyIsCNS,     // no ConvertCNS2URL
    NoExports,     // a library without either
    FillsBuffer,   // ConvertCNS2URL writes the whole buffer without a terminator
    NotALibrary,   // a file of that name that does not load
};

inline QByteArray Source(Kind kind)
{
    const QByteArray isCNS =
        "#include <string.h>\n#include <stdio.h>\n"
        "int IsCNS(const char* t) { return strncmp(t, \"kw:\", 3) == 0 || strcmp(t, \"orvex\") == 0; }\n";
    switch (kind) {
    case Kind::Complete:
        return isCNS + "void ConvertCNS2URL(const char* k, const char* c, char* out, int size) {\n"
                       "  snprintf(out, size, \"http://127.0.0.1/kw?q=%s&client=%s&size=%d\", k, c, size); }\n";
    case Kind::OnlyIsCNS:
        return isCNS;
    case Kind::NoExports:
        return "int SomethingElse(void) { return 1; }\n";
    case Kind::FillsBuffer:
        return isCNS + "void ConvertCNS2URL(const char* k, const char* c, char* out, int size) {\n"
                       "  (void)k; (void)c; (void)size; memset(out, 'x', 261); }\n";
    case Kind::NotALibrary:
        break;
    }
    return {};
}

// The C compiler, or empty when the system has none.
inline QString Compiler()
{
    for (const char* name : {"cc", "gcc", "clang"})
        if (const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name)); !path.isEmpty())
            return path;
    return {};
}

// Puts the add-in of that kind at target (a full file path). False when it could not be made.
inline bool Build(Kind kind, const QString& target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (kind == Kind::NotALibrary) {
        QFile file(target);
        return file.open(QIODevice::WriteOnly) && file.write("not a library\n") > 0;
    }
    const QString compiler = Compiler();
    if (compiler.isEmpty())
        return false;
    QTemporaryDir work;
    const QString source = work.filePath("cnstd.c");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(Source(kind)) < 0)
        return false;
    file.close();
    QProcess cc;
    cc.start(compiler, {"-shared", "-fPIC", "-o", target, source});
    return cc.waitForFinished(60000) && cc.exitStatus() == QProcess::NormalExit && cc.exitCode() == 0;
}

}  // namespace keyword_library
