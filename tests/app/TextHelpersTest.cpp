#include "app/TextHelpers.h"

#include <gtest/gtest.h>

// A later start may hand over up to a megabyte of text, all of it quotes: stripping them is one
// pass over the text (a copy per quote took hours with the window frozen).
TEST(TextRules, AHandOverOfAMillionQuotesIsStrippedAtOnce)
{
    const qsizetype half = 512 * 1024;
    EXPECT_EQ(StripQuotes(QString(half, u'"') + QStringLiteral("x") + QString(half, u'"')), QStringLiteral("x"));
    EXPECT_EQ(StripQuotes(QString(2 * half, u'"') + QStringLiteral(" tail")), QStringLiteral(" tail"));
}
