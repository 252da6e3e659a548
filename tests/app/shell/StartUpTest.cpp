// Start-up without the plug-in host: the frame, the home view, the recent files from a real database,
// and a close that stores the settings.
#include "ShellFixture.h"

#include "app/globals/Globals.h"
#include "app/shell/MainFrame.h"
#include "app/shell/QuillonPlatformApp.h"
#include "app/shell/QuillonPlatformView.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/PrintDialog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QImage>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWindow>

namespace {

constexpr const char* kNoHost = "libQuillonNoSuchHost.so";

class StartUpTest : public ShellTest
{
protected:
    // Twelve existing files opened on the 1st to the 12th of January, and one that is gone, opened last.
    void SeedTwelveFilesAndOneGone()
    {
        std::vector<std::pair<QString, QString>> rows;
        for (int day = 1; day <= 12; ++day) {
            const QString name = FileOfDay(day);
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            rows.emplace_back(name, QStringLiteral("2020-1-%1 8:5:0").arg(day));
        }
        rows.emplace_back(m_files.filePath(QStringLiteral("gone.usr")), QStringLiteral("2020-2-1 9:0:0"));
        // Stored out of order: the list is ordered by date, not by row.
        std::swap(rows[0], rows[7]);
        SeedRecentFiles(rows);
    }
    QString FileOfDay(int day) const { return m_files.filePath(QStringLiteral("day%1.usr").arg(day)); }

    QTemporaryDir m_files;
};

TEST_F(StartUpTest, WithoutTheHostTheHomeViewShowsTheTenNewestFilesThatExist)
{
    SeedTwelveFilesAndOneGone();
    CQuillonPlatformApp app(kNoHost);
    ASSERT_TRUE(app.InitInstance({FileOfDay(3)}));
    CMainFrame* frame = app.MainFrame();

    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quillon KvPAP Data Analysis Software"));
    EXPECT_FALSE(frame->IsHostBound());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->CurrentViewId(), VIEW_HOME);
    EXPECT_NE(dynamic_cast<CQuillonPlatformView*>(frame->ActiveView()), nullptr);
    EXPECT_EQ(gpData, nullptr) << "a file on the command line opens no data";
    EXPECT_EQ(m_boxes.size(), ScreenGetsDisplayOffer() ? 1u : 0u);

    ASSERT_EQ(gRecentFiles.size(), 10u);
    EXPECT_EQ(gRecentFiles.front().FileName, FileOfDay(3));
    EXPECT_EQ(gRecentFiles.back().FileName, FileOfDay(12));

    ASSERT_NE(gRecentFileList, nullptr);
    ASSERT_EQ(gRecentFileList->rowCount(), 10);
    EXPECT_EQ(gRecentFileList->item(0, 0)->text(), FileOfDay(12));
    EXPECT_EQ(gRecentFileList->item(0, 1)->text(), QStringLiteral("2020-01-12 08:05:00"));
    EXPECT_EQ(gRecentFileList->item(9, 0)->text(), FileOfDay(3));

    QStringList kept = QueryColumn(QStringLiteral("SELECT FileName FROM rootviewinfo"));
    kept.sort();
    QStringList expected;
    for (int day = 3; day <= 12; ++day)
        expected << FileOfDay(day);
    expected.sort();
    EXPECT_EQ(kept, expected) << "the two oldest and the missing file leave the database";
}

// The window system appends the application's display name to every window title once one is set; the
// program sets none, so the main window shows its title text alone.
TEST_F(StartUpTest, TheMainWindowsTitleIsItsTitleTextAlone)
{
    CQuillonPlatformApp app(kNoHost);
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.MainFrame();
    const QString title = QStringLiteral("Quillon KvPAP Data Analysis Software");
    EXPECT_EQ(frame->windowTitle(), title);
    ASSERT_NE(frame->windowHandle(), nullptr);
    EXPECT_EQ(frame->windowHandle()->title(), title);

    // No display name of its own: it follows the application name.
    const QString name = QCoreApplication::applicationName();
    EXPECT_EQ(name, QStringLiteral("Quillon Platform"));
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(name);
}

TEST_F(StartUpTest, TheDateWindowEndsAtTheClocksTime)
{
    const platform::ScopedClock clock(QDateTime(QDate(2013, 4, 5), QTime(6, 7, 8)));
    CQuillonPlatformApp app(kNoHost);
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(gSelectTo, quillon::DateTime(2013, 4, 5, 6, 7, 8));
}

// The frame's copy of the settings is older than the stored row, which others wrote meanwhile: closing clears the
// pending file and keeps every other stored value.
TEST_F(StartUpTest, ClosingClearsThePendingFileAndKeepsTheStoredSettings)
{
    CQuillonPlatformApp app(kNoHost);
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.MainFrame();
    StoreElsewhere("UPDATE velksystem SET tempFile = 'pending.usr', ishPa = 1, isOpenedFile = 1, isShowInvalid = 1, "
                   "language = 'Deutsch.la', dirpath = '/copies/';");

    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(QueryColumn(QStringLiteral("SELECT tempFile FROM velksystem")), QStringList{QString()});
    EXPECT_EQ(QueryColumn(QStringLiteral("SELECT ishPa || isOpenedFile || isShowInvalid || language || dirpath "
                                         "FROM velksystem")),
              QStringList{QStringLiteral("111Deutsch.la/copies/")});
}

TEST_F(StartUpTest, StartingResetsTheOpenedFlagOfTheStoredSettings)
{
    CQuillonPlatformApp first(kNoHost);
    ASSERT_TRUE(first.InitInstance({}));
    StoreElsewhere("UPDATE velksystem SET isOpenedFile = 1;");
    first.MainFrame()->close();
    ASSERT_EQ(QueryColumn(QStringLiteral("SELECT isOpenedFile FROM velksystem")), QStringList{QStringLiteral("1")});

    CQuillonPlatformApp second(kNoHost);
    ASSERT_TRUE(second.InitInstance({}));
    EXPECT_EQ(gSystemSettings.isOpenedFile, 0);
    EXPECT_EQ(QueryColumn(QStringLiteral("SELECT isOpenedFile FROM velksystem")), QStringList{QStringLiteral("0")});
}

TEST_F(StartUpTest, TheMainWindowDrawsTheHomePage)
{
    CQuillonPlatformApp app(kNoHost);
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.MainFrame();
    QTemporaryDir pictures;
    const QString path = pictures.filePath(QStringLiteral("main-window.png"));
    ASSERT_TRUE(frame->grab().save(path));

    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), kMinFrameWidth);
    EXPECT_GE(picture.height(), kMinFrameHeight / 2);
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 20) << "pictures and labels, not a plain background";

    const QPoint areaA = frame->ActiveView()->mapTo(frame, QPoint(85, 290));
    EXPECT_NE(picture.pixel(areaA), qRgb(255, 255, 255)) << "the first action's picture";
}

}  // namespace

namespace {

// The home page prints as it is shown; a cancelled print dialog prints nothing.
TEST_F(StartUpTest, ThePrintCommandPrintsTheHomePage)
{
    CQuillonPlatformApp app(kNoHost);
    ASSERT_TRUE(app.InitInstance({}));
    QTemporaryDir output;
    const QString pdf = output.filePath(QStringLiteral("home.pdf"));
    bool accept = false;
    platform::ScopedPrintAnswerer answer([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return accept;
    });

    platform::SendMessage(app.MainFrame(), platform::WM_COMMAND, ID_FILE_PRINT, 0);
    EXPECT_FALSE(QFile::exists(pdf));

    accept = true;
    platform::SendMessage(app.MainFrame(), platform::WM_COMMAND, ID_FILE_PRINT, 0);
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5).startsWith("%PDF-"));
    EXPECT_GT(printed.size(), 2000);
}

}  // namespace
