// The demo second-family device as the user downloads it from `quillon-devsim --family B` (over the frame link
// and serial object, with its detail records), then the file read back through the program's card source as the
// daily and detail views read it: the running day has its pressure bar, and its detail flow breathes.
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DeviceCommands.h"
#include "DemoDevice.h"
#include "PluginUi.h"
#include "Serial.h"
#include "app/data/cardfiles/UsrFileLayout.h"
#include "app/data/cardsource/CDataIOShell.h"
#include "download/CardDownload.h"
#include "download/CardImage.h"
#include "download/LinkSectorSource.h"
#include "platform/draw/RecordingContext.h"
#include "tests/plugins/tidewire/SimulatedDevice.h"
#include "tests/plugins/tidewire/TidewireTestLanguage.h"
#include "tests/support/FakeLinkClock.h"
#include "tests/support/RecordingSourceHost.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/devicesim/DeviceSim.h"

namespace {

using namespace std::chrono_literals;

class DetailWanted : public tidewire::IDownloadPrompts
{
public:
    void ShowNewDays(bool, int) override {}
    bool AskForDetail() override { return true; }
};

class FamilyBReadBackTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.isRunning());
        ASSERT_TRUE(UseSimulatedDevice(context.services, sim.path(), 1));
        ASSERT_TRUE(commands.Connect());
        ASSERT_TRUE(commands.OpenPort());
        tidewire::DeviceRecord record{};
        ASSERT_TRUE(commands.ReadCardDeviceRecord(record, device));
    }
    void TearDown() override
    {
        if (context.services.serial)
            context.services.serial->Close();
    }

    testsupport::ScratchHome home;
    devicesim::DeviceSim sim{devsim::DemoDevice('B', 30)};
    tidewire::PluginUi ui;
    tidewire::PortState port;
    testsupport::FakeLinkClock clock{10ms};
    tidewire::CommandContext context{{}, std::make_shared<const LanguageMap>(TidewireTestLanguage()), ui, {}, clock,
                                     port};
    tidewire::DeviceCommands commands{context};
    tidewire::Sector device{};
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("QB240001.USR"));
    RecordingSourceHost host;
};

TEST_F(FamilyBReadBackTest, TheRunningDayHasItsBarAndItsDetailFlowVaries)
{
    tidewire::LinkSectorSource source([this](uint32_t address) { return commands.ReadSector(address); });
    tidewire::CCardImage image(source);
    DetailWanted prompts;
    const tidewire::DownloadResult result =
        tidewire::DownloadToCard(image, device, path, tidewire::CardTarget::NewFile, prompts);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.newDays, 30);
    ASSERT_TRUE(result.detailWritten);

    CDataIOShell card(host);
    ASSERT_TRUE(card.Open(path));
    const OpenCardSet& set = card.CardSet();
    ASSERT_EQ(set.DayCount(), 31);
    const int running = set.DayCount() - 1;
    ASSERT_TRUE(set.IsRunningDay(running));

    // The day list's bar: runs of use, each at a whole cmH2O or more (the pressure scale's first cell, below
    // 1 cmH2O, is blank), over the running day's minutes of use.
    const auto runs = set.Items(set.Day(running), VelkData::kBlockPressureMinutes, 2);
    ASSERT_EQ(runs.count(), 2u);
    int minutes = 0;
    for (size_t i = 0; i < runs.count(); ++i) {
        EXPECT_GE(runs.item(i)[0] / 2, 1) << "run " << i;
        minutes += runs.item(i)[1];
    }
    EXPECT_EQ(minutes, 298);

    // The detail view: the flow curve of the four minutes from the first hour of use on rises and falls.
    ASSERT_TRUE(card.SelectDayAtRow(running - card.GetFirstVisibleDay()));
    int start = -1;
    int length = 0;
    card.GetUsageTimeRange(&start, &length);
    EXPECT_EQ(start, 0);
    platform::RecordingContext dc;
    ASSERT_TRUE(card.DrawWaveform(60, &dc, 0, 0, 2400, 200));
    const QStringList lines = dc.calls(QStringLiteral("LineTo"));
    ASSERT_GE(lines.size(), 2390);  // ten samples for each second of the window
    QSet<QString> heights;
    for (const QString& line : lines)
        heights.insert(line.section(QLatin1Char(','), 1));
    EXPECT_GT(heights.size(), 10) << "a flat line: " << lines.front().toStdString();
}

}  // namespace
