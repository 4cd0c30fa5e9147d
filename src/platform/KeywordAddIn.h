// The optional keyword add-in: a library of another maker that turns keywords typed in the
// address bar into addresses. It is never required; each question loads it afresh from the
// program folder and releases it right after.
#pragma once

#include <QString>
#include <optional>

class KeywordAddIn {
public:
    virtual ~KeywordAddIn() = default;

    enum class Check {
        Absent,      // no add-in is installed
        NotKeyword,  // the add-in does not resolve the text
        Keyword,     // the add-in resolves the text
        Unusable,    // the file is there but does not load or lacks IsCNS
    };
    // IsCNS of the text.
    virtual Check check(const QString& text) = 0;
    // The address the add-in gives for a keyword, when it is installed with both exports and
    // resolves the text; nullopt otherwise.
    virtual std::optional<QString> convert(const QString& text) = 0;
};

// The add-in as a shared library beside the executable:
//   int32_t IsCNS(const char* text);
//   void ConvertCNS2URL(const char* keyword, const char* client, char* url, int32_t size);
// Texts go in the local 8-bit encoding. Only the file of that exact name in the program folder
// is ever loaded: never one found through the current folder, the library search path, or a
// name that a page or typed text supplies.
class LibraryKeywordAddIn : public KeywordAddIn {
public:
    static constexpr const char* kFileName = "libcnstd.so";
    static constexpr const char* kClientName = "Orvex Browser";
    // The buffer handed to ConvertCNS2URL and the size the add-in is told.
    static constexpr int kBufferChars = 261;
    static constexpr int kBufferSize = 260;

    // programFolder: absolute, with or without a trailing slash. A relative or empty folder
    // counts as having no add-in.
    explicit LibraryKeywordAddIn(QString programFolder);

    Check check(const QString& text) override;
    std::optional<QString> convert(const QString& text) override;

    // The full path of the library, or empty when the program folder is not absolute.
    QString libraryPath() const { return m_path; }

private:
    QString m_path;
};
