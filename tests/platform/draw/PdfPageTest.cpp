// One page drawn through the PDF writer the way the printed reports draw (a logical page 1444 units wide),
// then turned into a picture and text by the poppler tools.
#include "platform/draw/QPainterContext.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Logical width of the page in window units; the image checks divide the rendered page width by it
// to turn logical coordinates into pixels.
constexpr int pageUnits = 1444;

// Waits up to 60 seconds. On a timeout or a nonzero exit it returns a marker holding the tool's
// error output instead of its standard output, so the later contains() checks fail with that text
// in their message.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<failed: %1>").arg(QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

void drawPage(DrawContext& dc)
{
    const int width = dc.GetDeviceCaps(HORZRES);
    const int height = dc.GetDeviceCaps(VERTRES);
    dc.SetMapMode(MM_ANISOTROPIC);
    // The window height follows the device's aspect so units stay square. For a 2480 by 3508
    // device: 1444 * 3508 / 2480 = 2042 in integer arithmetic. Multiplying before dividing keeps
    // the fraction from being lost.
    dc.SetWindowExt(pageUnits, pageUnits * height / width);
    dc.SetViewportExt(width, height);

    dc.FillRect({100, 100, 400, 300}, Brush::Solid(RGB(0, 0, 0)));
    dc.SelectObject(Brush::Solid(RGB(0, 0, 255)));
    // With a null pen the ellipse has no outline, so every sampled point inside it is the pure
    // fill colour.
    dc.SelectObject(Pen::Null());
    dc.Ellipse(600, 100, 900, 400);
    Font font = Font::Point(250, QStringLiteral("Arial"));
    font.height *= 2;
    dc.SelectObject(font);
    dc.TextOut(100, 500, QStringLiteral("Quillon 0123"));
}

} // namespace

TEST(PdfPage, ShapesAndEmbeddedGlyphsAppearWhereDrawn)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    {
        // The writer and painter live in an inner scope. Both are destroyed, painter first, before
        // the tools below open the file.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        // Zero margins put the paper edge at device origin, so rendered pixel positions map
        // straight back to logical units.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        QPainterContext dc(painter, true);
        EXPECT_TRUE(dc.IsPrinting());
        // The checks rely on the writer's 300 dpi reaching the context as LOGPIXELSX.
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
        drawPage(dc);
    }

    // The listing must name LiberationSans for the requested Arial, and must hold a " yes " entry
    // in its columns.
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans"))) << "Arial's stand-in: " << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral(" yes "))) << "font embedded: " << fonts.toStdString();
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Quillon 0123"))) << text.toStdString();

    const QString pngBase = folder.filePath(QStringLiteral("page"));
    // -singlefile drops the page-number suffix, so the output is exactly pngBase plus ".png". -r
    // 72 sets the render resolution.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, pngBase});
    const QImage page(pngBase + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // E.g. a render 595 pixels wide gives about 0.412 pixels per unit, so logical x 250 lands on
    // pixel 103.
    const double scale = page.width() / double(pageUnits);
    // One scale serves both axes because the window extents above were derived from the device
    // aspect.
    const auto at = [&](int x, int y) { return fromQRgb(page.pixel(int(x * scale), int(y * scale))); };
    // Rectangle 100..400 by 100..300, ellipse 600..900 by 100..400; x 450 lies between them and y
    // 450 below the ellipse.
    EXPECT_EQ(at(250, 200), RGB(0, 0, 0)) << "rectangle";
    EXPECT_EQ(at(750, 250), RGB(0, 0, 255)) << "ellipse";
    EXPECT_EQ(at(450, 200), RGB(255, 255, 255)) << "between the shapes";
    EXPECT_EQ(at(750, 450), RGB(255, 255, 255)) << "below the ellipse";

    int ink = 0;
    // Counts dark pixels (gray below 128) in the band logically 500..570, where the text drawn at
    // y 500 must leave ink.
    for (int y = int(500 * scale); y < int(570 * scale); ++y)
        for (int x = int(100 * scale); x < int(700 * scale); ++x)
            ink += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(ink, 200) << "glyphs in the text line";
    int stray = 0;
    // The band from below the ellipse's bottom at 400 up to 495 must stay free of ink, so no glyph
    // reaches above y 500.
    for (int y = int(420 * scale); y < int(495 * scale); ++y)
        for (int x = int(100 * scale); x < int(700 * scale); ++x)
            stray += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_EQ(stray, 0) << "nothing above the text cell";
}
