// The start-up splash: its picture from the program folder (a plain panel without one) and the line of
// text in white at its foot.
#include "host/PluginSplash.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The rectangle that holds every white pixel, empty when there is none.
QRect WhitePixels(const QImage& image)
{
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                found |= QRect(x, y, 1, 1);
    return found;
}

TEST(PluginSplash, TheLineIsDrawnInWhiteAtTheFootFromTheLeftMargin)
{
    QTemporaryDir emptyProgramFolder;
    for (const QString& folder : {emptyProgramFolder.path(), QCoreApplication::applicationDirPath()}) {
        PluginSplash splash(folder);
        splash.Language()["SystemFont"] = QStringLiteral("DejaVu Sans");
        const QImage blank = splash.Compose(QString());
        EXPECT_TRUE(WhitePixels(blank).isEmpty());
        const QImage shown = splash.Compose(QStringLiteral("Loading menu: Options"));
        const QRect white = WhitePixels(shown);
        ASSERT_FALSE(white.isEmpty());
        EXPECT_GE(white.left(), 10);
        EXPECT_GE(white.top(), shown.height() - 15);
        EXPECT_LT(white.bottom(), shown.height());
        EXPECT_EQ(splash.size(), shown.size());
    }
    EXPECT_EQ(PluginSplash(QCoreApplication::applicationDirPath()).size(), QSize(540, 300));
}

}  // namespace
