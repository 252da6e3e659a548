// The home page opens a file inside its own handlers: the click on its Open picture runs the open dialog and the
// open, a double-click on its recent-file list opens the file, and both switch to the daily view before the
// handler returns. The page, which Qt still reads once its handler has returned, must outlive the event it
// handles; it is gone once control is back in the event loop, and the daily view shows the opened file.
#include "tests/app/walk/OpenDialogAnswer.h"
#include "tests/app/walk/RunningProgram.h"
#include "tests/app/walk/WalkInput.h"

#include "app/globals/Globals.h"
#include "app/shell/QuillonPlatformView.h"
#include "tools/demo-card/DemoArchive.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QDir>
#include <QPointer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

class ReplacedView : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        demo::DemoOptions cardOptions;
        cardOptions.nights = 31;
        cardOptions.lastNight = {2024, 5, 31};
        ASSERT_TRUE(QDir().mkpath(m_files.filePath(QStringLiteral("card"))));
        m_card = QString::fromStdString(
            demo::DemoCardSet(cardOptions).write(fs::path(m_files.filePath(QStringLiteral("card")).toStdString()), "DEMO")
                .string());
        m_archiveFolder = m_files.filePath(QStringLiteral("archive"));
        ASSERT_TRUE(QDir().mkpath(m_archiveFolder));
        demo::DemoArchive(demo::DemoArchiveOptions()).write(fs::path(m_archiveFolder.toStdString()) / "DEMO.USR");
    }

    // Delivers the person's input to the home page and tells whether the page was destroyed before the delivery
    // returned. The page is gone once the events have run.
    bool HomePageDestroyedWhileHandling(const std::function<void()>& input)
    {
        QPointer<CView> home = m_frame->ActiveView();
        EXPECT_NE(dynamic_cast<CQuillonPlatformView*>(home.data()), nullptr);
        bool delivering = true;
        bool destroyedWhileDelivering = false;
        QObject::connect(home, &QObject::destroyed, [&] { destroyedWhileDelivering = delivering; });
        input();
        delivering = false;
        Settle();
        EXPECT_TRUE(home.isNull()) << "the replaced page stays behind";
        return destroyedWhileDelivering;
    }

    // The daily view's home picture, at its top right.
    void GoHome()
    {
        QWidget* daily = m_frame->ActiveView();
        SendMouse(daily, QEvent::MouseButtonPress, QPoint(daily->width() - 10, 15), Qt::LeftButton);
        Settle();
    }

    QString m_card;
    QString m_archiveFolder;
};

TEST_F(ReplacedView, TheHomePagesOpenPictureOpensTheFilePickedInItsDialog)
{
    // Both files among the recent ones, as the user had them.
    OpenFromTheHomePage(m_card);
    OpenFromTheHomePage(m_archiveFolder + QStringLiteral("/DEMO.USR"));
    ASSERT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
    GoHome();
    ASSERT_EQ(m_frame->CurrentViewId(), VIEW_HOME);
    ASSERT_EQ(gRecentFileList->rowCount(), 2);

    const OpenDialogAnswer openDialog(m_archiveFolder);
    const QRect openPicture = HomeAreas()[1].rect;
    ASSERT_STREQ(HomeAreas()[1].name, "OpenArchive");
    EXPECT_FALSE(HomePageDestroyedWhileHandling([&] {
        SendMouse(m_frame->ActiveView(), QEvent::MouseButtonPress, openPicture.center(), Qt::LeftButton);
    }));
    EXPECT_EQ(openDialog.DialogsAnswered(), 1);
    EXPECT_EQ(m_frame->GetFilePath(), m_archiveFolder + QStringLiteral("/DEMO.USR"));
    EXPECT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
    EXPECT_EQ(gDataFirstDay.toQDate().year(), 2012);
}

TEST_F(ReplacedView, ADoubleClickOnARecentFileOpensIt)
{
    OpenFromTheHomePage(m_card);
    GoHome();
    ASSERT_EQ(m_frame->CurrentViewId(), VIEW_HOME);
    ASSERT_EQ(gRecentFileList->rowCount(), 1);
    QWidget* rows = gRecentFileList->viewport();
    const QPoint firstRow = gRecentFileList->visualItemRect(gRecentFileList->item(0, 0)).center();

    EXPECT_FALSE(HomePageDestroyedWhileHandling([&] {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
            SendMouse(rows, type, firstRow, Qt::LeftButton);
    }));
    EXPECT_EQ(m_frame->GetFilePath(), m_card);
    EXPECT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
    EXPECT_FALSE(gRecentFileList->isVisible());
}

}  // namespace
