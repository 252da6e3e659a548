// The detail view over an open archive (the demo archive, opened by the archive source) after the user has
// ticked SpO2 and pulse for the archive's device class in the wave-settings dialog: the stored choice stays,
// but the view neither shows nor draws strips the archive has no curves for.
#include "app/data/archivesource/CDataIO.h"
#include "app/detailview/CDetail.h"
#include "app/detailview/DetailPrint.h"
#include "app/detailview/DetailReportPrint.h"
#include "app/detailview/DetailTimeWindow.h"
#include "app/globals/ProgramSourceHost.h"
#include "app/globals/Globals.h"
#include "OperateXML.h"
#include "WaveSetDlgExport.h"
#include "platform/dialogs/ModalDialog.h"
#include "platform/draw/RecordingContext.h"
#include "tests/support/ScratchHome.h"
#include "tools/demo-card/DemoArchive.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Ticks "enabled" and "visible" of the channels in the wave-settings dialog and answers OK.
void TickInWaveSettings(std::initializer_list<int> channels)
{
    platform::ScopedModalDialogAnswerer answer([&](QDialog& dialog) {
        for (const int channel : channels)
            for (const char* column : {"wave_enabled_%1", "wave_visible_%1"})
                if (auto* box = dialog.findChild<QCheckBox*>(QString::fromLatin1(column).arg(channel)))
                    box->setChecked(true);
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("wave_buttons"))->button(QDialogButtonBox::Ok)->click();
        return dialog.result();
    });
    CWaveSetDlgExport entry;
    entry.WaveSetDlg();
}

// A week of a demo archive, open through the program's own source host with every day in the window and the
// first day current, in a home of the test's own.
class DetailOverAnArchive : public testing::Test
{
protected:
    void SetUp() override
    {
        gSelectFrom = quillon::DateTime(1970, 1, 1);
        gSelectTo = quillon::DateTime(2127, 12, 31);
        const std::filesystem::path path = std::filesystem::path(folder.path().toStdString()) / "demo.USR";
        demo::DemoArchiveOptions options;
        options.days = 7;
        demo::DemoArchive(options).write(path);
        ASSERT_TRUE(archive.Open(QString::fromStdString(path.string())));
        archive.SetFirstVisibleDay(0);
        ASSERT_TRUE(archive.SelectDayAtRow(0));
    }
    void TearDown() override
    {
        gSelectFrom = m_selectFrom;
        gSelectTo = m_selectTo;
    }

    testsupport::ScratchHome home;
    QTemporaryDir folder;
    ProgramSourceHost host;
    CDataIO archive{host};

private:
    const quillon::DateTime m_selectFrom = gSelectFrom;
    const quillon::DateTime m_selectTo = gSelectTo;
};

TEST_F(DetailOverAnArchive, ChannelsTheArchiveCannotDrawAreOffForTheViewOnly)
{
    gpData = &archive;
    gDayHasDetail = 1;

    ASSERT_EQ(LoadChannels(&archive, COperateXML()).device.deviceClass, 0);  // the archive's class is stored
    TickInWaveSettings({kChannelSpO2, kChannelPulse});
    const WaveConfig stored = COperateXML().ReadWaveConfig(0);
    EXPECT_TRUE(stored.channels[kChannelSpO2].enabled);
    EXPECT_TRUE(stored.channels[kChannelPulse].enabled);

    const ChannelSet set = LoadChannels(&archive, COperateXML());
    EXPECT_EQ(set.channels[kChannelSpO2].enabled, 0);
    EXPECT_EQ(set.channels[kChannelPulse].enabled, 0);
    EXPECT_EQ(set.shownCount, 4);

    // The screen paint and both printed pages go through every shown strip without an unsupported slot.
    CDetail view(nullptr);
    view.resize(1024, 768);
    view.OnInitialUpdate();
    EXPECT_NO_THROW(view.grab());
    EXPECT_NO_THROW(view.grab());
    const platform::RECT page{0, 0, 4760, 6814};
    for (int number = 1; number <= DetailPrintPlan(&archive, COperateXML(), page).pageCount; ++number) {
        platform::RecordingContext dc(page.right, page.bottom, true);
        EXPECT_NO_THROW(PrintDetailPage(dc, page, number, archive, COperateXML(), DetailTimeWindow(), 0, true));
    }
    EXPECT_EQ(COperateXML().ReadWaveConfig(0).channels[kChannelSpO2].enabled, true);  // the choice stays stored

    gpData = nullptr;
    gDayHasDetail = 0;
}

// A night's print job is named with the date and weekday of the day opened in the view, in the user's language
// (also for Sunday and Monday, whose Russian names the source's date header moves to the caption's line); a job
// without an opened day, or with a date that is none, is named as the daily report, never with an empty date.
TEST_F(DetailOverAnArchive, ANightsPrintJobIsNamedWithTheOpenedDaysDateAndWeekday)
{
    const std::pair<const char*, QString> texts[] = {{"Sunday", QStringLiteral("Воскресенье")},
                                                     {"Monday", QStringLiteral("Понедельник")},
                                                     {"Saturday", QStringLiteral("Суббота")},
                                                     {"PrintJobNight", QStringLiteral("Ночь %s")},
                                                     {"PrintJobDaily", QStringLiteral("Ежедневный отчёт")}};
    for (const auto& [key, text] : texts)
        gLanguageMap[key] = text;
    const auto packed = [](int year, int month, int day) {
        return static_cast<PackedDate>((year - 2000) << 9 | month << 5 | day);
    };
    struct Case
    {
        PackedDate night;
        const char* name;
    };
    const Case cases[] = {
        {packed(2012, 6, 10), "Ночь 2012-06-10 Воскресенье"},
        {packed(2012, 6, 11), "Ночь 2012-06-11 Понедельник"},
        {packed(2024, 12, 28), "Ночь 2024-12-28 Суббота"},
        {0, "Ежедневный отчёт"},
        {packed(2012, 13, 1), "Ежедневный отчёт"},
        {packed(2023, 2, 29), "Ежедневный отчёт"},
    };
    const COperateXML store;
    const DetailTimeWindow window;
    for (const Case& c : cases) {
        const DetailReportPrint job(archive, store, window, 0, true, c.night, nullptr);
        EXPECT_EQ(job.ReportKind().toStdString(), c.name) << "packed date " << c.night;
    }
    for (const auto& [key, text] : texts)
        gLanguageMap.erase(key);
}

}  // namespace
