// The printed detail report: its pages, and every strip and the footer inside the page on A4 and Letter in
// both orientations.
#include "app/detailview/DetailPrint.h"
#include "OperateXML.h"
#include "app/detailview/DetailTimeWindow.h"
#include "platform/draw/RecordingContext.h"
#include "tests/app/detailview/ModelSource.h"
#include "tests/support/ScratchHome.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// One paper size and orientation, fed both to the print planner and to the page printer.
struct Page
{
    const char* name;
    platform::RECT rect;  // the printable rectangle in device pixels at 600 dpi
};

// Orientation is never stored: the test takes a page as portrait when its width is smaller than
// its height, which holds for both portrait entries here.
const Page kPages[] = {
    {"A4 portrait", {0, 0, 4760, 6814}},
    {"A4 landscape", {0, 0, 6814, 4760}},
    {"Letter portrait", {0, 0, 4900, 6400}},
    {"Letter landscape", {0, 0, 6400, 4900}},
};

// The bottoms of the strip frames (rectangles starting at the plot's left edge).
std::vector<int> StripBottoms(const platform::RecordingContext& dc)
{
    // Only rectangles whose left edge is 200 and right edge 1284 count as strip frames; group 1 is
    // the top and group 2 the bottom.
    static const QRegularExpression frame(QStringLiteral(R"(^Rectangle\(200,(-?\d+),1284,(-?\d+)\))"));
    std::vector<int> bottoms;
    for (const QString& call : dc.calls(QStringLiteral("Rectangle"))) {
        const auto match = frame.match(call);
        // Other rectangles, such as boxes of any other width, are skipped, so the count equals the
        // number of strips drawn.
        if (match.hasMatch())
            bottoms.push_back(match.captured(2).toInt());
    }
    return bottoms;
}

// Four strips to a portrait page, two to a landscape one, at the scale of the portrait page: the strips and the
// footer stay on the paper.
TEST(DetailPrint, PagesHoldTheirStripsAndStayOnThePaper)
{
    struct Channels
    {
        int oximetry;
        int ventilation;
        std::vector<int> portraitStrips;   // per page
        std::vector<int> landscapeStrips;  // per page
    };
    // The strips per page add up to the same total both ways: oximetry off and ventilation on
    // gives 4+2 portrait and 2+2+2 landscape (6 strips), both on give 8, and neither gives 4.
    const Channels cases[] = {{0, 1, {4, 2}, {2, 2, 2}}, {1, 1, {4, 4}, {2, 2, 2, 2}}, {0, 0, {4}, {2, 2}}};
    for (const Channels& c : cases) {
        // A fresh ScratchHome and store are made for each case, before the source and before any
        // page is planned.
        testsupport::ScratchHome home;
        const COperateXML store;
        ModelSource kv2(true, QStringLiteral("Kv2"), 0, c.oximetry, c.ventilation);
        for (const Page& page : kPages) {
            const bool portrait = page.rect.right < page.rect.bottom;
            const std::vector<int>& strips = portrait ? c.portraitStrips : c.landscapeStrips;
            const int pages = int(strips.size());
            // This is an ASSERT because the loop below indexes the expected strip counts by page
            // number.
            ASSERT_EQ(DetailPrintPlan(&kv2, store, page.rect).pageCount, pages) << page.name;
            const PrintGeometry geometry = DetailPrintGeometry(page.rect);
            // For A4 portrait the expected height is 6814 * 1444 / 4760 = 2067 after integer
            // division; every landscape page is 1444 high, the portrait width, so it is drawn at
            // the portrait scale.
            EXPECT_EQ(geometry.pageHeight, portrait ? page.rect.bottom * 1444 / page.rect.right : 1444) << page.name;
            for (int number = 1; number <= pages; ++number) {
                platform::RecordingContext dc(page.rect.right, page.rect.bottom, true);
                // Page numbers start at 1 and run to the planned count.
                PrintDetailPage(dc, page.rect, number, kv2, store, DetailTimeWindow(), 0, true);
                const std::vector<int> bottoms = StripBottoms(dc);
                EXPECT_EQ(bottoms.size(), size_t(strips[size_t(number - 1)])) << page.name;
                for (int bottom : bottoms)
                    EXPECT_LT(bottom, geometry.footerY - 20) << page.name << " page " << number;
                // The footer is expected at x 80 on the footer line, as "Page: n / total".
                const QString footer = QStringLiteral("TextOut(80,%1,\"Page: %2 / %3\")")
                                           .arg(geometry.footerY).arg(number).arg(pages);
                EXPECT_TRUE(dc.calls(QStringLiteral("TextOut")).contains(footer)) << page.name;
                // The footer must leave more than 40 units below it on the page.
                EXPECT_LT(geometry.footerY + 40, geometry.pageHeight) << page.name;
                // The report stands in the middle of the page: its title is centred on the paper.
                ASSERT_FALSE(dc.texts().empty());
                // The first recorded text is taken as the title; its x origin must lie within 2
                // device pixels of half the paper width.
                EXPECT_NEAR(dc.texts().front().origin.x(), page.rect.right / 2, 2) << page.name;
            }
        }
    }
}

// With neither oximetry nor ventilation an A4 portrait plan has a single page, so page 2 lies past
// the plan and must draw no strip frame and no "Page:" text.
TEST(DetailPrint, APageBeyondThePlanGetsNoStripsOrFooter)
{
    testsupport::ScratchHome home;
    ModelSource kv2(true, QStringLiteral("Kv2"));
    platform::RecordingContext dc(4760, 6814, true);
    PrintDetailPage(dc, kPages[0].rect, 2, kv2, COperateXML(), DetailTimeWindow(), 0, true);
    EXPECT_TRUE(StripBottoms(dc).empty());
    EXPECT_TRUE(dc.calls(QStringLiteral("TextOut")).filter(QStringLiteral("Page:")).isEmpty());
}

TEST(DetailPrint, HeaderNamesTheTherapyKind)
{
    // Adds therapy bits, device type code and model word to the model source, so each case sets
    // all three inputs of the header kind.
    struct HeaderSource : ModelSource
    {
        HeaderSource(bool card, QString family, int therapy, int type, int model)
            : ModelSource(card, std::move(family)), therapy(therapy), type(type), model(model)
        {
        }
        int GetTherapyTypeBits() override { return therapy; }
        int GetDeviceTypeCode() override { return type; }
        int GetModelWord() override { return model; }
        int therapy;
        int type;
        int model;
    };
    struct Case
    {
        HeaderSource source;
        int kind;
    };
    // For card sources the expected kind follows the family text, and for Kv2 the therapy bits (1
    // gives 3, 4 gives 2, 0 gives 1); other sources follow the device type code, and for 0xFA the
    // model word above bit 12 (2 gives 2, 4 gives 3, 3 gives 0).
    Case cases[] = {
        {{true, "Kv1CPAP", 0, 0, 0}, 1},      {{true, "Kv1Auto", 0, 0, 0}, 2},
        {{true, "Kv1BPAP", 0, 0, 0}, 3},      {{true, "Kv2", 1, 0, 0}, 3},
        {{true, "Kv2", 4, 0, 0}, 2},          {{true, "Kv2", 0, 0, 0}, 1},
        {{true, "Other", 0, 0, 0}, 0},        {{false, "", 0, 0x40, 0}, 1},
        {{false, "", 0, 0x90, 0}, 2},         {{false, "", 0, 0xF2, 0}, 3},
        {{false, "", 0, 0xFA, 2 << 12}, 2},   {{false, "", 0, 0xFA, 4 << 12}, 3},
        {{false, "", 0, 0xFA, 3 << 12}, 0},
    };
    // Cases are taken by non-const reference because the overridden getters are non-const member
    // functions.
    for (Case& c : cases)
        EXPECT_EQ(PrintHeaderKind(c.source), c.kind) << c.source.family.toStdString() << " " << c.source.type;
}

}  // namespace
