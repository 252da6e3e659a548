// The values over the bars of a 3-D bar chart drawn on paper: two values side by side on one line keep half a
// millimetre apart, the least room between texts on paper, however closely the bars stand.
#include "platform/draw/PaperFace.h"
#include "tests/app/charts/ChartFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {

using platform::RecordingContext;

// An A4 page in landscape at 600 dots an inch.
constexpr int kPageWidth = 7016;
constexpr int kPageHeight = 4960;

}  // namespace

TEST(BarValuesOnPaper, ValuesSideBySideKeepHalfAMillimetreApart)
{
    // Values of three digits over ever more, ever narrower bars across the page, as many as still let every value
    // stand over its bar: neighbours differ by a little, so that their values stand side by side on one line, where
    // they meet first.
    const std::pair<int, int> cases[] = {{6, 1},  {10, 1}, {16, 1}, {24, 1}, {31, 1}, {40, 1}, {6, 2},  {10, 2},
                                         {16, 2}, {24, 2}, {31, 2}, {40, 2}, {6, 3},  {10, 3}, {16, 3}, {24, 3}};
    for (const auto& [categories, groups] : cases) {
        SCOPED_TRACE(testing::Message() << categories << " categories of " << groups);
        std::vector<std::vector<int>> values(static_cast<size_t>(categories), std::vector<int>(static_cast<size_t>(groups)));
        for (int i = 0; i < categories; ++i)
            for (int k = 0; k < groups; ++k)
                values[size_t(i)][size_t(k)] = 101 + 2 * ((i + k) % 3);  // odd: no axis number
        std::unique_ptr<CGraph> chart = ChartOf(30, values);
        chart->SetShowValues(1);
        chart->SetYAxisScale(0, 200, 50);
        RecordingContext dc(kPageWidth, kPageHeight, true);
        const platform::RECT rect{200, 200, 6800, 2200};
        chart->DrawGraph(&dc, &rect, false);
        // The values in the order of their bars.
        std::vector<QRect> boxes;
        for (const RecordingContext::TextBox& text : dc.texts()) {
            const int value = text.text.toInt();
            if (value % 2 == 1 && value > 100 && value < 160)
                boxes.push_back(CoveredArea(text));
        }
        ASSERT_EQ(boxes.size(), size_t(categories * groups)) << "every bar's value is written";
        int sideBySide = 0;
        int least = std::numeric_limits<int>::max();
        for (size_t i = 0; i + 1 < boxes.size(); ++i)
            if (boxes[i].top() <= boxes[i + 1].bottom() && boxes[i + 1].top() <= boxes[i].bottom()) {
                ++sideBySide;
                least = std::min(least, boxes[i + 1].left() - boxes[i].right() - 1);
            }
        EXPECT_GT(sideBySide, 0) << "values stand side by side on one line";
        EXPECT_GE(least, platform::LeastPaperGap(dc)) << sideBySide << " values beside their left neighbour's";
    }
}
