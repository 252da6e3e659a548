// The strip scales: label texts and places per channel, on the screen and on paper, and the pressure scale of
// bilevel devices.
#include "app/detailview/DetailChannels.h"
#include "app/detailview/DetailScales.h"
#include "platform/draw/RecordingContext.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// "text@y" for every label, in drawing order.
QStringList Labels(int id, const ScaleStyle& style, int height, int top = 100)
{
    // A default-sized recording context is enough, since only the text calls are read.
    platform::RecordingContext dc;
    // The scale is drawn for a plot 779 wide, at the given height and top.
    DrawChannelScale(dc, id, style, 779, height, top);
    // Labels are expected at x 194, just left of the frame's left edge at 200; group 1 is the
    // text's y and group 2 its text.
    static const QRegularExpression text(QStringLiteral(R"re(^TextOut\(194,(-?\d+),"(.*)"\)$)re"));
    QStringList labels;
    for (const QString& call : dc.calls(QStringLiteral("TextOut"))) {
        const auto match = text.match(call);
        // Every TextOut must match, so a label drawn at any other x fails the case.
        EXPECT_TRUE(match.hasMatch()) << call.toStdString();
        // The y becomes an offset from the top plus 8, so a label drawn at y 92 over a top of 100
        // reads as "@0".
        labels.append(match.captured(2) + u'@' + QString::number(match.captured(1).toInt() + 8 - top));
    }
    return labels;
}

ScaleStyle Style(bool printing, int layoutBits = 0, bool wide = false)
{
    ScaleStyle style;
    style.printing = printing;
    style.layoutBits = layoutBits;
    style.wideDevice = wide;
    return style;
}

TEST(DetailScales, LabelsPerChannelOnScreenAndPaper)
{
    struct Case
    {
        const char* what;
        int id;
        ScaleStyle style;
        int height;
        QStringList labels;
    };
    // Labels come top, bottom, then the inner lines from the top; paper adds a pressure line every
    // 2.5, layout bits 3 drop every other inner apnea label on screen only, and a narrow SpO2
    // device has no top or bottom label.
    const Case cases[] = {
        {"pressure, screen", kChannelPressure, Style(false), 80, {"20@0", " 0@80", "15@20", "10@40", "5@60"}},
        {"pressure, paper", kChannelPressure, Style(true), 80,
         {"20@0", " 0@80", "17.5@10", "15@20", "12.5@30", "10@40", "7.5@50", "5@60", "2.5@70"}},
        {"leak", kChannelLeak, Style(false), 80, {"160@0", "0@80", "120@20", "80@40", "40@60"}},
        {"leak of no height", kChannelLeak, Style(false), 0, {}},
        {"apnea", kChannelApnea, Style(false), 60, {"60@0", "0@60", "50@11", "40@21", "30@31", "20@41", "10@51"}},
        {"apnea, narrow screen", kChannelApnea, Style(false, 3), 60, {"60@0", "0@60", "40@21", "20@41"}},
        {"apnea, narrow layout on paper", kChannelApnea, Style(true, 3), 60,
         {"60@0", "0@60", "50@11", "40@21", "30@31", "20@41", "10@51"}},
        {"SpO2, narrow device", kChannelSpO2, Style(false), 50, {"90@10", "80@20", "70@30", "60@40"}},
        {"SpO2, wide device", kChannelSpO2, Style(false, 0, true), 50,
         {"100@0", "50@50", "90@10", "80@20", "70@30", "60@40"}},
        {"tidal volume", kChannelTidalVolume, Style(false), 80, {"2000@0", " 0@80", "1500@20", "1000@40", "500@60"}},
        {"respiratory rate, narrow screen", kChannelRespRate, Style(false, 3, true), 80, {"60@0", "0@80", "30@40"}},
        {"pulse", kChannelPulse, Style(true, 0, true), 50, {"180@0", "30@50", "150@10", "120@20", "90@30", "60@40"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Labels(c.id, c.style, c.height), c.labels) << c.what;
}

TEST(DetailScales, BilevelPressureScales)
{
    ScaleStyle archive = Style(false);
    // A bilevel archive source is scaled to 30 rather than 20.
    archive.pressure.bilevel = true;
    EXPECT_EQ(Labels(kChannelPressure, archive, 60), (QStringList{"30@0", " 0@60", "25@10", "20@20", "15@30", "10@40", "5@50"}));

    // The copy keeps the bilevel flag; a card source takes its top from the device maximum.
    ScaleStyle card = archive;
    card.pressure.cardSource = true;
    card.pressure.maximum = 25;
    // The first line lies on the top edge.
    EXPECT_EQ(Labels(kChannelPressure, card, 50), (QStringList{" 0@50", "25@0", "20@10", "15@20", "10@30", "5@40"}));

    // A device that gives no maximum is scaled to 30 rather than divided by zero.
    card.pressure.maximum = 0;
    EXPECT_EQ(Labels(kChannelPressure, card, 60), (QStringList{" 0@60", "30@0", "25@10", "20@20", "15@30", "10@40", "5@50"}));
}

TEST(DetailScales, FrameAndDottedGrid)
{
    platform::RecordingContext dc;
    // Leak at height 80 from top 100, so the frame spans 200,100 to 200+779,100+80.
    DrawChannelScale(dc, kChannelLeak, Style(false), 779, 80, 100);
    EXPECT_TRUE(dc.calls(QStringLiteral("Rectangle")).contains(QStringLiteral("Rectangle(200,100,979,180)")));
    const QStringList lines = dc.calls(QStringLiteral("LineTo"), true);
    // Leak has three inner lines at 20, 40 and 60 below the top, matching its 120, 80 and 40
    // labels.
    ASSERT_EQ(lines.size(), 3);
    // The first grid line ends at the frame's right edge, 20 below the top.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("LineTo(979,120)")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("PS_DOT"))) << lines[0].toStdString();
}

}  // namespace
