#include "pages/TabLayout.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* name;
    int width;
    int count;
    bool valid;
    int tabWidth;
    int perRow;
    int rows;
    int stripHeight;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class TabLayoutRule : public testing::TestWithParam<LayoutCase> {};

TEST_P(TabLayoutRule, WidthRowsAndHeight)
{
    const LayoutCase& c = GetParam();
    const TabLayout layout = ComputeTabLayout(c.width, c.count);
    ASSERT_EQ(layout.valid, c.valid);
    if (!c.valid)
        return;
    EXPECT_EQ(layout.tabWidth, c.tabWidth);
    EXPECT_EQ(layout.perRow, c.perRow);
    EXPECT_EQ(layout.rows, c.rows);
    EXPECT_EQ(layout.stripHeight, c.stripHeight);
}

INSTANTIATE_TEST_SUITE_P(
    TabLayoutCases, TabLayoutRule,
    testing::Values(
        // The 796-pixel strip.
        LayoutCase{"one_tab_full_width", 796, 1, true, 160, 1, 1, 22},
        LayoutCase{"four_tabs_full_width", 796, 4, true, 160, 4, 1, 22},
        LayoutCase{"six_tabs_share_the_row", 796, 6, true, 131, 6, 1, 22},
        LayoutCase{"fourteen_tabs_wrap", 796, 14, true, 60, 13, 2, 45},
        LayoutCase{"thirteen_tabs_just_fit", 796, 13, true, 60, 13, 1, 22},
        LayoutCase{"hundred_tabs_eight_rows", 796, 100, true, 60, 13, 8, 183},
        // At the borders of the three rules: the comparisons are strict.
        LayoutCase{"exactly_n_full_tabs_is_shared", 644, 4, true, 160, 4, 1, 22},
        LayoutCase{"one_pixel_more_is_full", 645, 4, true, 160, 4, 1, 22},
        LayoutCase{"full_tab_border", 161, 1, true, 160, 1, 1, 22},
        LayoutCase{"shared_just_above_minimum", 62, 1, true, 61, 1, 1, 22},
        LayoutCase{"minimum_border_wraps_rule", 61, 1, true, 60, 1, 1, 22},
        LayoutCase{"exactly_one_minimum_tab", 60, 1, true, 60, 1, 1, 22},
        LayoutCase{"two_minimum_tabs_exactly", 122, 2, true, 60, 2, 1, 22},
        // The rest of a wrapped row is shared out once it exceeds one pixel per tab.
        LayoutCase{"rest_shared_out", 1000, 20, true, 61, 16, 2, 45},
        LayoutCase{"rest_not_above_per_row", 800, 14, true, 60, 13, 2, 45},
        LayoutCase{"rest_equal_to_per_row", 805, 14, true, 60, 13, 2, 45},
        LayoutCase{"rest_one_above_per_row", 806, 14, true, 61, 13, 2, 45},
        // Nothing to lay out: the strip keeps what it has.
        LayoutCase{"no_tabs", 796, 0, false, 0, 0, 0, 0},
        LayoutCase{"narrower_than_one_tab", 59, 3, false, 0, 0, 0, 0},
        LayoutCase{"zero_width", 0, 1, false, 0, 0, 0, 0},
        LayoutCase{"negative_width", -200, 5, false, 0, 0, 0, 0}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(TabLayout, TabRectsFillRowsInOrder)
{
    const TabLayout layout = ComputeTabLayout(796, 14);
    EXPECT_EQ(layout.tabRect(0), QRect(0, 0, 60, 22));
    EXPECT_EQ(layout.tabRect(1), QRect(61, 0, 60, 22));
    EXPECT_EQ(layout.tabRect(12), QRect(12 * 61, 0, 60, 22));
    EXPECT_EQ(layout.tabRect(13), QRect(0, 23, 60, 22));

    const TabLayout many = ComputeTabLayout(796, 100);
    EXPECT_EQ(many.tabRect(99), QRect(8 * 61, 7 * 23, 60, 22));

    EXPECT_EQ(ComputeTabLayout(796, 1).tabRect(0), QRect(0, 0, 160, 22));
    EXPECT_EQ(ComputeTabLayout(796, 6).tabRect(5), QRect(5 * 132, 0, 131, 22));
}

// Over a range of widths and counts: tabs stay between the minimum and maximum width, never
// stick out of the strip or overlap, the last tab ends on the strip's bottom, and each row
// adds 23 pixels.
TEST(TabLayout, TabsAlwaysFitTheStrip)
{
    for (int width = 60; width <= 1400; width += 7) {
        for (int count = 1; count <= 80; ++count) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", " << count << " tabs");
            const TabLayout layout = ComputeTabLayout(width, count);
            ASSERT_TRUE(layout.valid);
            EXPECT_GE(layout.tabWidth, MinTabWidth);
            EXPECT_LE(layout.tabWidth, MaxTabWidth);
            EXPECT_EQ(layout.stripHeight, 22 + (layout.rows - 1) * 23);
            EXPECT_EQ((count + layout.perRow - 1) / layout.perRow, layout.rows);

            const QRect lastInRow = layout.tabRect(qMin(count, layout.perRow) - 1);
            EXPECT_LE(lastInRow.right(), width - 1);
            EXPECT_EQ(layout.tabRect(count - 1).bottom(), layout.stripHeight - 1);
            if (count > 1 && layout.perRow > 1)
                EXPECT_EQ(layout.tabRect(1).left() - layout.tabRect(0).right(), 1 + TabGapX);
        }
    }
}

TEST(TabLayout, MoreTabsNeverMakeFewerRows)
{
    int previousRows = 0;
    for (int count = 1; count <= 300; ++count) {
        const TabLayout layout = ComputeTabLayout(796, count);
        ASSERT_TRUE(layout.valid);
        EXPECT_GE(layout.rows, previousRows) << count << " tabs";
        EXPECT_LE(layout.rows - previousRows, 1) << count << " tabs";
        previousRows = layout.rows;
    }
    EXPECT_EQ(previousRows, (300 + 12) / 13);
}

} // namespace
