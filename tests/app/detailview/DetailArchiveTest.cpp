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
    for (int number = 1; number <= DetailPrintPlan(&archive, COperateXML()).pageCount; ++number) {
        platform::RecordingContext dc(page.right, page.bottom, true);
        EXPECT_NO_THROW(PrintDetailPage(dc, page, number, archive, COperateXML(), DetailTimeWindow(), 0, true));
    }
    EXPECT_EQ(COperateXML().ReadWaveConfig(0).channels[kChannelSpO2].enabled, true);  // the choice stays stored

    gpData = nullptr;
    gDayHasDetail = 0;
}

// A night's print job is named with the date and weekday that the view's date header shows, also where the
// weekday is too wide to stand beside the date and ends the caption's line instead (in Russian, Sunday and
// Monday on the screen's faces).
TEST_F(DetailOverAnArchive, ANightsPrintJobCarriesItsDateWhereverTheHeaderPutsTheWeekday)
{
    const std::pair<const char*, QString> texts[] = {{"Sunday", QStringLiteral("Воскресенье")},
                                                     {"Monday", QStringLiteral("Понедельник")},
                                                     {"PrintJobNight", QStringLiteral("Ночь %s")}};
    for (const auto& [key, text] : texts)
        gLanguageMap[key] = text;
    const COperateXML store;
    const DetailTimeWindow window;
    const DetailReportPrint job(archive, store, window, 0, true, nullptr);
    int weekdaysMovedUp = 0;
    for (int row = 0; row < 7; ++row) {
        ASSERT_TRUE(archive.SelectDayAtRow(row)) << "row " << row;
        platform::RecordingContext header(1024, 768, false, platform::RecordingContext::Metrics::Faces);
        archive.DrawDateHeader(&header);
        if (header.texts().size() != 3u)
            continue;  // caption and date with its weekday on one line
        ++weekdaysMovedUp;
        const QString dated = header.texts()[1].text + QLatin1Char(' ') + header.texts()[2].text;
        EXPECT_EQ(job.ReportKind().toStdString(), ("Ночь " + dated).toStdString()) << "row " << row;
    }
    EXPECT_EQ(weekdaysMovedUp, 2) << "Sunday's and Monday's names end the caption's line";
    for (const auto& [key, text] : texts)
        gLanguageMap.erase(key);
}

}  // namespace
