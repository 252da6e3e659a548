// How a text is fitted into a room: one line, a break between words, a break inside a word where the caller
// allows it (between syllables first), then a smaller face; measured by hand (a character is half the cell
// height wide).
#include "platform/draw/RecordingContext.h"
#include "platform/draw/TextFit.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct FitCase {
    const char* text;
    int room;
    LineBreaks breaks;
    int smallest;
    int height;  // 0: it does not fit
    QStringList lines;
};

}  // namespace

TEST(TextFit, BreaksBetweenWordsThenInsideAWordBeforeTheFaceShrinks)
{
    const FitCase cases[] = {
        {"Day list", 80, LineBreaks::InsideWords, 16, 16, {"Day list"}},
        {"Average usage", 56, LineBreaks::InsideWords, 16, 16, {"Average", "usage"}},
        {"Statistikdiagramme", 80, LineBreaks::InsideWords, 16, 16, {"Statistik-", "diagramme"}},
        {"Balkendiagramme", 72, LineBreaks::InsideWords, 16, 16, {"Balken-", "diagramme"}},  // between syllables
        {"Statistikdiagramme", 80, LineBreaks::BetweenWords, 16, 0, {}},
        {"Statistikdiagramme", 80, LineBreaks::BetweenWords, 8, 9, {"Statistikdiagramme"}},
        {"\u9f3e\u58f0\u6307\u6570", 20, LineBreaks::InsideWords, 16, 16, {"\u9f3e\u58f0", "\u6307\u6570"}},
        {"ab", 8, LineBreaks::InsideWords, 16, 0, {}},  // a word of two letters is not broken
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingContext dc;
        Font font;
        font.height = 16;
        dc.SelectObject(font);
        const TextFit fit = FitText(dc, QString::fromUtf8(c.text), c.room, 2, c.smallest, c.breaks);
        EXPECT_EQ(fit.lines, c.lines);
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(fit.height, c.height);
        }
        EXPECT_EQ(dc.GetCurrentFont().height, 16) << "the selected font is left as it was";
    }
}
