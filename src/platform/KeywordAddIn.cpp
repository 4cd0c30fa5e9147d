#include "platform/KeywordAddIn.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstdint>
#include <cstring>

namespace {
using IsCNSFunction = std::int32_t (*)(const char*);
using ConvertCNS2URLFunction = void (*)(const char*, const char*, char*, std::int32_t);

// Loads the library for the lifetime of one question and releases it afterwards.
class LoadedOnce {
public:
    explicit LoadedOnce(const QString& path) : m_library(path)
    {
        m_loaded = m_library.load();
    }
    ~LoadedOnce()
    {
        if (m_loaded)
            m_library.unload();
    }
    LoadedOnce(const LoadedOnce&) = delete;
    LoadedOnce& operator=(const LoadedOnce&) = delete;

    bool loaded() const { return m_loaded; }
    template <typename F>
    F resolve(const char* name)
    {
        return m_loaded ? reinterpret_cast<F>(m_library.resolve(name)) : nullptr;
    }

private:
    QLibrary m_library;
    bool m_loaded = false;
};
}  // namespace

LibraryKeywordAddIn::LibraryKeywordAddIn(QString programFolder)
{
    // A relative folder would let the dynamic loader look in the current folder and along the
    // library search path; only an absolute one names a single file.
    if (!programFolder.isEmpty() && QDir::isAbsolutePath(programFolder))
        m_path = QDir(programFolder).absoluteFilePath(QString::fromLatin1(kFileName));
}

KeywordAddIn::Check LibraryKeywordAddIn::check(const QString& text)
{
    if (m_path.isEmpty() || !QFileInfo(m_path).isFile())
        return Check::Absent;
    try {
        LoadedOnce library(m_path);
        auto isCNS = library.resolve<IsCNSFunction>("IsCNS");
        if (!isCNS)
            return Check::Unusable;
        const QByteArray ansi = text.toLocal8Bit();
        return isCNS(ansi.constData()) != 0 ? Check::Keyword : Check::NotKeyword;
    } catch (...) {
        return Check::Unusable;
    }
}

std::optional<QString> LibraryKeywordAddIn::convert(const QString& text)
{
    if (m_path.isEmpty() || !QFileInfo(m_path).isFile())
        return std::nullopt;
    try {
        LoadedOnce library(m_path);
        auto isCNS = library.resolve<IsCNSFunction>("IsCNS");
        auto toURL = library.resolve<ConvertCNS2URLFunction>("ConvertCNS2URL");
        if (!isCNS || !toURL)
            return std::nullopt;
        const QByteArray ansi = text.toLocal8Bit();
        if (isCNS(ansi.constData()) == 0)
            return std::nullopt;
        char buffer[kBufferChars] = {};
        toURL(ansi.constData(), kClientName, buffer, kBufferSize);
        // The add-in is told 260; an add-in that fills the whole buffer without a terminator
        // still yields at most the buffer, never what lies behind it.
        return QString::fromLocal8Bit(buffer, qsizetype(strnlen(buffer, kBufferChars)));
    } catch (...) {
        return std::nullopt;
    }
}
