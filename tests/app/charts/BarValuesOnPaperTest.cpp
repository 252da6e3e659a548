// The values over the bars of a 3-D bar chart drawn on paper: two values side by side on one line keep half a
// millimetre apart, the least room between texts on paper, however closely the bars stand, and each stands nearer
// its own bar than any other, or none is written.
#include "platform/draw/PaperFace.h"
#include "tests/app/charts/ChartFixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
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
    // Values of three digits over ever more, ever narrower bars across the page: neighbours differ by a little, so
    // that their values stand side by side on one line, where they meet first. Where the bars of a group stand so
    // narrow beside the faces' depth that no value can stand over its own bar clear of its neighbours' faces
    // (31 and 40 categories of 2, 24 of 3), the chart writes none.
    const struct {
        int categories;
        int groups;
        bool written;
    } cases[] = {{6, 1, true},  {10, 1, true}, {16, 1, true}, {24, 1, true},  {31, 1, true},  {40, 1, true},
                 {6, 2, true},  {10, 2, true}, {16, 2, true}, {24, 2, true},  {31, 2, false}, {40, 2, false},
                 {6, 3, true},  {10, 3, true}, {16, 3, true}, {24, 3, false}};
    for (const auto& [categories, groups, written] : cases) {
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
        if (!written) {
            EXPECT_TRUE(boxes.empty()) << boxes.size() << " values written";
            continue;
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
        // Each value's middle stands nearer the middle of its own bar's front than of any other bar's: a reader
        // takes it for that bar's.
        static const QRegularExpression corners(QStringLiteral("^Rectangle\\((-?\\d+),-?\\d+,(-?\\d+),"));
        std::vector<double> fronts;
        for (const QString& call : CallsOf(dc, QStringLiteral("Rectangle"), QStringLiteral(",%1)").arg(chart->GetPlotBottom())))
            if (const QRegularExpressionMatch front = corners.match(call); front.hasMatch())
                fronts.push_back((front.captured(1).toInt() + front.captured(2).toInt() - 1) / 2.0);
        ASSERT_EQ(fronts.size(), boxes.size()) << "a front face for every bar";
        for (size_t i = 0; i < boxes.size(); ++i) {
            const double middle = boxes[i].left() + (boxes[i].width() - 1) / 2.0;
            for (size_t j = 0; j < fronts.size(); ++j)
                EXPECT_TRUE(j == i || std::abs(middle - fronts[i]) < std::abs(middle - fronts[j]))
                    << "value " << i << " at " << middle << ", its bar's front at " << fronts[i] << ", bar " << j
                    << "'s at " << fronts[j];
        }
    }
}
