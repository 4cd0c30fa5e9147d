// A system locale set by the test: the default language identifier and the code pages installed.
#pragma once

#include "platform/SystemLocale.h"

#include <set>

class FakeSystemLocale : public SystemLocale {
public:
    int languageId = 0x0409;
    std::set<int> validCodePages;

    FakeSystemLocale() = default;
    FakeSystemLocale(int id, std::set<int> codePages) : languageId(id), validCodePages(std::move(codePages)) {}

    int defaultLanguageId() const override { return languageId; }
    bool isValidCodePage(int codePage) const override { return validCodePages.count(codePage) != 0; }
};
