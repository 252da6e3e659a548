// The loading dialog's messages and the about box.
#include "app/globals/LoadingData.h"
#include "app/shell/AboutDlg.h"
#include "app/shell/StringTable.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// A range message sets the bar's maximum and puts it back at position 1, and a position message
// moves it. Both return 1, while an unhandled message such as WM_USER returns 0.
TEST(LoadingData, RangeAndPositionArriveAsMessagesAndEachReturnsOne)
{
    CLoadingData dialog;
    EXPECT_FALSE(dialog.isVisible()) << "the loaders show it themselves";
    EXPECT_EQ(platform::SendMessage(&dialog, WM_LOADING_RANGE, 0, 5), 1);
    EXPECT_EQ(dialog.Progress()->maximum(), 5);
    EXPECT_EQ(dialog.Progress()->value(), 1) << "a new range starts at position 1";
    EXPECT_EQ(platform::SendMessage(&dialog, WM_LOADING_POS, 0, 3), 1);
    EXPECT_EQ(dialog.Progress()->value(), 3);
    EXPECT_EQ(dialog.Position(), 3);

    // Neither 70000 nor 65537 fits in 16 bits, yet both reach the bar unshortened.
    platform::SendMessage(&dialog, WM_LOADING_RANGE, 0, 70000);
    platform::SendMessage(&dialog, WM_LOADING_POS, 0, 65537);
    EXPECT_EQ(dialog.Range(), 70000);
    EXPECT_EQ(dialog.Progress()->value(), 65537) << "ranges beyond 16 bits are kept whole";
    EXPECT_EQ(platform::SendMessage(&dialog, platform::WM_USER, 0, 1), 0);
}

// The labels and the button are found by object names that hold their numeric ids. The header and
// module texts are compared exactly as the dialog spells them.
TEST(AboutDlg, ShowsOneModuleRowUnderItsTwoHeadings)
{
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quillon"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("1000"))->text(), QStringLiteral("Quillon Platform, Version 1.0"));
    // The second label's text is only checked to be non-empty.
    EXPECT_FALSE(about.findChild<QLabel*>(QStringLiteral("1001"))->text().isEmpty());
    EXPECT_EQ(about.findChild<QPushButton*>(QStringLiteral("1"))->text(), QStringLiteral("OK"));

    QTableWidget* modules = about.ModuleList();
    ASSERT_NE(modules, nullptr);
    EXPECT_EQ(modules->horizontalHeaderItem(0)->text(), QStringLiteral("Plugin Name"));
    EXPECT_EQ(modules->horizontalHeaderItem(1)->text(), QStringLiteral("Plugnin Version"));
    ASSERT_EQ(modules->rowCount(), 1);
    EXPECT_EQ(modules->item(0, 0)->text(), QStringLiteral("Manage Moudle"));
    EXPECT_EQ(modules->item(0, 1)->text(), QStringLiteral("1.0.0.1"));
}

// An unknown id such as 4242 yields the visible "Resource Error!" text rather than an empty
// string. CreateControl with id 0 and no parent gives nullptr.
TEST(StringService, AMissingStringShowsAVisibleMark)
{
    CStringService strings;
    EXPECT_EQ(strings.LoadResString(AFX_IDS_APP_TITLE), QStringLiteral("Quillon Platform"));
    EXPECT_EQ(strings.LoadResString(4242), QStringLiteral("Resource Error!"));
    ControlService controls;
    EXPECT_EQ(controls.CreateControl(0, nullptr, QRect(0, 0, 10, 10)), nullptr);
}

}  // namespace
