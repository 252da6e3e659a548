// Charts built from tables of values for the tests, and the recorded calls of one kind.
#pragma once

#include "app/charts/graph/CGraph.h"
#include "platform/draw/RecordingContext.h"
#include "platform/draw/TurnedText.h"
#include "tests/support/TextPrinters.h"

#include <QPolygon>
#include <QStringList>

#include <memory>
#include <ostream>
#include <vector>

// The rectangle of the worked examples: a chart of 600 x 400 on screen.
inline constexpr platform::RECT screenRect{0, 0, 600, 400};

// One series per row of `values`, labelled "S1", "S2", ...; group k of a row holds its k-th value.
inline std::unique_ptr<CGraph> ChartOf(int type, const std::vector<std::vector<int>>& values)
{
    auto chart = std::make_unique<CGraph>(type);
    int number = 0;
    for (const std::vector<int>& row : values) {
        auto series = std::make_unique<CGraphSeries>();
        series->SetLabel(QStringLiteral("S%1").arg(++number));
        for (size_t k = 0; k < row.size(); ++k)
            series->SetData(int(k), row[k]);
        chart->AddSeries(std::move(series));
    }
    return chart;
}

// The calls named `name`, without their state, that mention `needle`.
inline QStringList CallsOf(const platform::RecordingContext& dc, const QString& name, const QString& needle = {})
{
    QStringList found;
    for (const QString& call : dc.calls(name))
        if (needle.isEmpty() || call.contains(needle))
            found << call;
    return found;
}

// The area a recorded text covers on the surface: its box turned by its slant about its point of alignment.
inline QRect CoveredArea(const platform::RecordingContext::TextBox& text)
{
    if (text.escapement == 0)
        return text.box;
    return platform::TurnedTextArea(text.box, text.origin, text.escapement).boundingRect().adjusted(0, 0, -1, -1);
}
