#include "tests/app/layout/DetailSurfaces.h"

#include "app/detailview/DetailPrint.h"
#include "app/detailview/DetailScreen.h"
#include "app/globals/Globals.h"
#include "CIDataIO.h"
#include "OperateXML.h"

#include <QRegularExpression>

using platform::RecordingContext;

std::vector<QRect> Panels(const RecordingContext& dc)
{
    static const QRegularExpression shape(QStringLiteral("^(RoundRect|Rectangle)\\((-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)"));
    std::vector<QRect> panels;
    for (const auto& entry : dc.entries()) {
        const auto match = shape.match(entry.call);
        if (!match.hasMatch())
            continue;
        const QRect r(QPoint(match.captured(2).toInt(), match.captured(3).toInt()),
                      QPoint(match.captured(4).toInt() - 1, match.captured(5).toInt() - 1));
        if (match.captured(1) == QLatin1String("RoundRect") || (r.width() >= 100 && r.height() >= 100))
            panels.push_back(r.normalized());
    }
    return panels;
}

DrawnSurface DetailScreenSurface(CIDataIO& source)
{
    COperateXML store;
    DetailScreenState state;
    RecordingContext screen(kClientWidth, kClientHeight, false, RecordingContext::Metrics::Inked);
    PaintDetailScreen(screen, state, kClientWidth, kClientHeight, &source, store, source.HasDetailData());
    return {"detail view", QRect(0, 0, kClientWidth, kClientHeight), screen.texts(), Panels(screen)};
}

std::vector<DrawnSurface> DetailSurfaces(CIDataIO& source)
{
    std::vector<DrawnSurface> surfaces;
    gDayHasDetail = 1;
    COperateXML store;
    DetailScreenState state;
    RecordingContext screen(kClientWidth, kClientHeight, false, RecordingContext::Metrics::Inked);
    PaintDetailScreen(screen, state, kClientWidth, kClientHeight, &source, store, true);
    surfaces.push_back({"detail view", QRect(0, 0, kClientWidth, kClientHeight), screen.texts(), Panels(screen)});
    const platform::RECT paper{0, 0, 4960, 7016};
    const int pages = DetailPrintPlan(&source, store).pageCount;
    for (int page = 1; page <= pages; ++page) {
        RecordingContext printed(4960, 7016, true, RecordingContext::Metrics::Inked);
        PrintDetailPage(printed, paper, page, source, store, state.window, state.layoutBits, true);
        surfaces.push_back({"detail report page " + std::to_string(page), QRect(0, 0, 4960, 7016), printed.texts(), {}});
    }
    gDayHasDetail = 0;
    return surfaces;
}
