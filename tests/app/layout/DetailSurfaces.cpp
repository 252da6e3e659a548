/*
 * Draws the detail view and each printed page of its report into recording contexts and returns
 * each as a surface with its drawn texts and, on the screen, its panels. The screen uses a default
 * detail state at the client size; the report is planned on A4 at 600 dpi both ways and every
 * planned page is printed with that same state's window and layout bits. DetailSurfaces sets the
 * global detail flag for its duration and clears it before returning.
 */
#include "tests/app/layout/DetailSurfaces.h"

#include "app/detailview/DetailPrint.h"
#include "app/detailview/DetailScreen.h"
#include "app/globals/Globals.h"
#include "CIDataIO.h"
#include "OperateXML.h"

#include <QRegularExpression>

using platform::RecordingContext;

// Reads rounded and plain rectangles back from the recorded calls as panels, in drawing order.
std::vector<QRect> Panels(const RecordingContext& dc)
{
    static const QRegularExpression shape(QStringLiteral("^(RoundRect|Rectangle)\\((-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)"));
    std::vector<QRect> panels;
    for (const auto& entry : dc.entries()) {
        const auto match = shape.match(entry.call);
        if (!match.hasMatch())
            continue;
        // The recorded right and bottom edges are exclusive, so one is taken off each for QRect's
        // inclusive corners.
        const QRect r(QPoint(match.captured(2).toInt(), match.captured(3).toInt()),
                      QPoint(match.captured(4).toInt() - 1, match.captured(5).toInt() - 1));
        // Every rounded rectangle counts, but a plain one only from 100 by 100 up: a strip frame
        // 779 by 80 is left out.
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
    // The source's own answer decides whether the detail data is drawn.
    PaintDetailScreen(screen, state, kClientWidth, kClientHeight, &source, store, source.HasDetailData());
    return {"detail view", QRect(0, 0, kClientWidth, kClientHeight), screen.texts(), Panels(screen)};
}

std::vector<DrawnSurface> DetailSurfaces(CIDataIO& source)
{
    std::vector<DrawnSurface> surfaces;
    // Set for the screen and the printed pages and cleared again before returning.
    gDayHasDetail = 1;
    COperateXML store;
    DetailScreenState state;
    RecordingContext screen(kClientWidth, kClientHeight, false, RecordingContext::Metrics::Inked);
    PaintDetailScreen(screen, state, kClientWidth, kClientHeight, &source, store, true);
    surfaces.push_back({"detail view", QRect(0, 0, kClientWidth, kClientHeight), screen.texts(), Panels(screen)});
    // A4 at 600 dots an inch, laid either way.
    struct Paper {
        const char* name;
        platform::RECT area;
    };
    const Paper papers[] = {{"portrait", {0, 0, 4960, 7016}}, {"landscape", {0, 0, 7016, 4960}}};
    for (const Paper& paper : papers)
        for (int page = 1; page <= DetailPrintPlan(&source, store, paper.area).pageCount; ++page) {
            const QRect area(0, 0, paper.area.right, paper.area.bottom);
            RecordingContext printed(area.width(), area.height(), true, RecordingContext::Metrics::Inked);
            // Pages are printed with the same default window and layout bits as the screen.
            PrintDetailPage(printed, paper.area, page, source, store, state.window, state.layoutBits, true);
            // Printed surfaces carry texts only, with no panels.
            surfaces.push_back({std::string("detail report, ") + paper.name + ", page " + std::to_string(page), area,
                                printed.texts(), {}});
        }
    gDayHasDetail = 0;
    return surfaces;
}
