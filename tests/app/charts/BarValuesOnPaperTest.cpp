// The values over the bars of a 3-D bar chart drawn on paper: two values side by side on one line keep half a
// millimetre apart, the least room between texts on paper, however closely the bars stand.
#include "platform/draw/PaperFace.h"
#include "tests/app/charts/ChartFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::RecordingContext;

// An A4 page in landscape at 600 dots an inch.
constexpr int kPageWidth = 7016;
constexpr int kPageHeight = 4960;

}  // namespace

TEST(BarValuesOnPaper, ValuesSideBySideKeepHalfAMillimetreApart)
{
    // Values of three digits over ever more, ever narrower bars: where they stand side by side they meet first.
    for (int categories : {6, 10, 16, 24, 31, 40}) {
        for (int groups : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << categories << " categories of " << groups);
            std::vector<std::vector<int>> values(static_cast<size_t>(categories), std::vector<int>(static_cast<size_t>(groups)));
            for (int i = 0; i < categories; ++i)
                for (int k = 0; k < groups; ++k)
                    values[size_t(i)][size_t(k)] = 101 + 2 * ((i * 37 + k * 11) % 29);  // odd: no axis number
            std::unique_ptr<CGraph> chart = ChartOf(30, values);
            chart->SetShowValues(1);
            chart->SetYAxisScale(0, 200, 50);
            RecordingContext dc(kPageWidth, kPageHeight, true);
            const platform::RECT rect{200, 200, 3600, 2200};
            chart->DrawGraph(&dc, &rect, false);
            // The values in the order of their bars.
            std::vector<QRect> boxes;
            for (const RecordingContext::TextBox& text : dc.texts()) {
                const int value = text.text.toInt();
                if (value % 2 == 1 && value > 100 && value < 160)
                    boxes.push_back(CoveredArea(text));
            }
            int least = std::numeric_limits<int>::max();  // where no two stand on one line
            for (size_t i = 0; i + 1 < boxes.size(); ++i)
                if (boxes[i].top() <= boxes[i + 1].bottom() && boxes[i + 1].top() <= boxes[i].bottom())
                    least = std::min(least, boxes[i + 1].left() - boxes[i].right() - 1);
            EXPECT_GE(least, platform::LeastPaperGap(dc)) << boxes.size() << " values";
        }
    }
}
