#pragma once
// The statistics page of the daily view: the statistics of the selected days in sections, from (x, y) across
// `width`, one line every `lineHeight`.
#include "platform/draw/DrawContext.h"

#include <QString>

struct DailyStatisticsPlace
{
    int x;
    int y;
    int width;
    int lineHeight;
    platform::Font titleFont;
    platform::Font textFont;
    bool printLayout;
    QString rangeText;  // the chosen date range, or empty
};

void DrawDailyStatistics(platform::DrawContext& dc, const DailyStatisticsPlace& place);
