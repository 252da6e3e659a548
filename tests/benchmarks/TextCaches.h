#pragma once
// What the first paint of a new view starts from in a running program: fonts loaded by text drawn before, and
// none of the shaped labels or fonts of earlier views left in the drawing context's caches; and the white page
// a view paints on.
#include "platform/draw/QPainterContext.h"
#include "platform/draw/ThreadTextCaches.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace textcaches {

inline void DrawTextOnce()
{
    QImage image(64, 32, QImage::Format_RGB32);
    platform::QPainterContext dc(image, false);
    dc.TextOut(0, 0, QStringLiteral("Quillon"));
}

inline void Empty()
{
    platform::ThreadTextCaches& caches = platform::ThreadTextCaches::forThisThread();
    caches.shapes.clear();
    caches.fonts.clear();
}

inline std::unique_ptr<QImage> WhitePage(int width, int height)
{
    auto page = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
    page->fill(Qt::white);
    return page;
}

// A new view opened in each iteration, after text was drawn once: the caches emptied, the view built (`build`
// returns it in a unique_ptr) and a white page made untimed; only `paint(view, page)` timed; the view freed
// untimed.
template <typename Build, typename Paint>
void RunNewViews(benchmark::State& state, int width, int height, Build build, Paint paint)
{
    DrawTextOnce();
    for (auto _ : state) {
        state.PauseTiming();
        Empty();
        auto view = build();
        const auto page = WhitePage(width, height);
        state.ResumeTiming();
        paint(*view, *page);
        benchmark::DoNotOptimize(page->constBits());
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}

}  // namespace textcaches
