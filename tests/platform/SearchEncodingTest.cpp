#include "finding/SearchEncoding.h"

#include "support/FakeSystemLocale.h"

#include <gtest/gtest.h>

namespace {

struct EncodingCase {
    int id;
    std::set<int> codePages;
    int index;
};

void PrintTo(const EncodingCase& c, std::ostream* os)
{
    *os << std::hex << "0x" << c.id << std::dec << " -> " << c.index;
}

class DefaultSearchEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(DefaultSearchEncodingTest, ChoosesTheRowOfTheSystemLanguage)
{
    const EncodingCase& c = GetParam();
    const FakeSystemLocale locale(c.id, c.codePages);
    EXPECT_EQ(DefaultSearchEncoding(c.id, locale), c.index);
}

const std::set<int> kNone;
const std::set<int> kBoth = {936, 950};

INSTANTIATE_TEST_SUITE_P(
    Chinese, DefaultSearchEncodingTest,
    ::testing::Values(EncodingCase{0x0804, {936}, 3}, EncodingCase{0x1004, kBoth, 3},
                      EncodingCase{0x0804, kNone, 6}, EncodingCase{0x1004, {950}, 6},
                      EncodingCase{0x0404, {950}, 4}, EncodingCase{0x0C04, kBoth, 4},
                      EncodingCase{0x0404, {936}, 6}, EncodingCase{0x0C04, kNone, 6},
                      EncodingCase{0x1404, kBoth, 6}));

INSTANTIATE_TEST_SUITE_P(
    Rows, DefaultSearchEncodingTest,
    ::testing::Values(
        EncodingCase{0x0401, kNone, 0}, EncodingCase{0x2401, kNone, 0}, EncodingCase{0x4001, kNone, 0},
        EncodingCase{0x4401, kNone, 6},
        EncodingCase{0x0425, kNone, 1}, EncodingCase{0x0427, kNone, 1},
        EncodingCase{0x0405, kNone, 2}, EncodingCase{0x041A, kNone, 2}, EncodingCase{0x040E, kNone, 2},
        EncodingCase{0x0418, kNone, 2}, EncodingCase{0x0424, kNone, 2},
        EncodingCase{0x0402, kNone, 5}, EncodingCase{0x0419, kNone, 5}, EncodingCase{0x0C1A, kNone, 5},
        EncodingCase{0x0422, kNone, 5},
        EncodingCase{0x0408, kNone, 7}, EncodingCase{0x040D, kNone, 8}, EncodingCase{0x0411, kNone, 9},
        EncodingCase{0x0412, kNone, 10}, EncodingCase{0x0812, kNone, 10}, EncodingCase{0x041E, kNone, 11},
        EncodingCase{0x041F, kNone, 12}, EncodingCase{0x042A, kNone, 13}));

INSTANTIATE_TEST_SUITE_P(
    Western, DefaultSearchEncodingTest,
    ::testing::Values(
        EncodingCase{0x041C, kNone, 14}, EncodingCase{0x0436, kNone, 14}, EncodingCase{0x0406, kNone, 14},
        EncodingCase{0x0813, kNone, 14}, EncodingCase{0x040B, kNone, 14}, EncodingCase{0x140C, kNone, 14},
        EncodingCase{0x1407, kNone, 14}, EncodingCase{0x040F, kNone, 14}, EncodingCase{0x0421, kNone, 14},
        EncodingCase{0x0810, kNone, 14}, EncodingCase{0x081A, kNone, 14}, EncodingCase{0x0814, kNone, 14},
        EncodingCase{0x0416, kNone, 14}, EncodingCase{0x0816, kNone, 14}, EncodingCase{0x040A, kNone, 14},
        EncodingCase{0x380A, kNone, 14}, EncodingCase{0x500A, kNone, 14}, EncodingCase{0x081D, kNone, 14},
        EncodingCase{0x0438, kNone, 14},
        EncodingCase{0x540A, kNone, 6},  // past the 20 Spanish identifiers
        EncodingCase{0x180C, kNone, 6}   // French (Monaco) is not in the list
        ));

INSTANTIATE_TEST_SUITE_P(
    Others, DefaultSearchEncodingTest,
    ::testing::Values(EncodingCase{0x0409, kBoth, 6}, EncodingCase{0x0809, kNone, 6},
                      EncodingCase{0x0429, kNone, 6}, EncodingCase{0, kNone, 6}));

}  // namespace
