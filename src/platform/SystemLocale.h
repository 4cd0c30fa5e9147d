// The system's language and code pages, as the language rules of the program know them
// (Windows language identifiers, code page numbers).
#pragma once

#include <QLocale>

class SystemLocale {
public:
    virtual ~SystemLocale() = default;
    // The system's default language identifier (primary language | sublanguage << 10).
    virtual int defaultLanguageId() const = 0;
    // Whether text in the code page can be decoded here.
    virtual bool isValidCodePage(int codePage) const = 0;
};

class QtSystemLocale : public SystemLocale {
public:
    explicit QtSystemLocale(QLocale locale = QLocale::system()) : m_locale(locale) {}
    int defaultLanguageId() const override;
    bool isValidCodePage(int codePage) const override;

private:
    QLocale m_locale;
};

// The Windows language identifier of a locale; 0x0409 (English, United States) when unknown.
int LanguageIdOf(const QLocale& locale);
