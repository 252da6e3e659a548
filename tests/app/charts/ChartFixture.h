// Charts built from tables of values for the tests, and the recorded calls of one kind.
#pragma once

#include "app/charts/graph/CGraph.h"
#include "platform/draw/RecordingContext.h"

#include <QPolygon>
#include <QStringList>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

// Texts print as text in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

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
    const QRect& b = text.box;
    if (text.escapement == 0)
        return b;
    const double a = text.escapement * M_PI / 1800.0;
    const QPoint o = text.origin;
    const auto turned = [&](int x, int y) {
        const double dx = x - o.x();
        const double dy = y - o.y();
        return QPoint(o.x() + int(std::lround(dx * std::cos(a) + dy * std::sin(a))),
                      o.y() + int(std::lround(-dx * std::sin(a) + dy * std::cos(a))));
    };
    const QPolygon corners({turned(b.left(), b.top()), turned(b.right() + 1, b.top()),
                            turned(b.right() + 1, b.bottom() + 1), turned(b.left(), b.bottom() + 1)});
    return corners.boundingRect().adjusted(0, 0, -1, -1);
}
