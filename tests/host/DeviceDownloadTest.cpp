// "Download" in the real program: the frame starts the real host, which loads the device plug-in; the
// plug-in finds the simulated device on a pseudo-terminal, writes the archive into the data folder and asks
// the frame to open it, and the daily view then holds the downloaded nights.
#include "HostFixture.h"

#include "tests/support/WaitWithEvents.h"
#include "tests/support/devicesim/DeviceSim.h"
#include "tests/support/devicesim/FamilyAImage.h"

#include "CIDataIO.h"
#include "FrameRequest.h"
#include "app/globals/Globals.h"
#include "platform/dialogs/ModalDialog.h"
#include "platform/messaging/MessageTarget.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

class DeviceDownloadTest : public HostFixture
{
protected:
    DeviceDownloadTest()
    {
        setenv("QUILLON_EXTRA_PORTS", m_sim.path().c_str(), 1);
        WriteProgramFile(QStringLiteral("Config/Plugin.xml"),
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Plugins>\n  <Plugin><Library>" +
                             ProbeLibrary("libTidewire.so") + "</Library><Note>device</Note></Plugin>\n</Plugins>\n");
        m_answer = [](const platform::MessageBoxRequest& request) {
            return request.buttons == platform::MessageButtons::YesNo ? platform::IDYES : platform::IDOK;
        };
    }
    ~DeviceDownloadTest() override
    {
        m_app.reset();
        unsetenv("QUILLON_EXTRA_PORTS");
    }

    // Keeps the frame's events moving until the condition holds or the limit has passed.
    template <typename Condition>
    bool WaitUntil(Condition condition, std::chrono::seconds limit = std::chrono::seconds(120))
    {
        return testsupport::WaitWithEvents(condition, limit);
    }

    devicesim::DeviceSim m_sim{devicesim::familyAWithNights(3)};
    // The registration form (and any other dialog of the download) is confirmed as filled in from the device.
    platform::ScopedModalDialogAnswerer m_dialogs{[](QDialog& dialog) {
        if (auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("4003")))
            ok->click();
        return dialog.result() == QDialog::Rejected ? QDialog::Accepted : dialog.result();
    }};
};

TEST_F(DeviceDownloadTest, DownloadWritesTheArchiveAndTheDailyViewShowsItsNights)
{
    ASSERT_TRUE(m_sim.isRunning());
    Start();
    _FrameRequest request;
    request.code = FRAME_REQ_DOWNLOAD;
    request.runNamed = 1;
    request.name = "Download";
    platform::SendMessage(m_frame, WM_FRAME_REQUEST, 0, reinterpret_cast<intptr_t>(&request));

    ASSERT_TRUE(WaitUntil([this] { return gpData && m_frame->CurrentViewId() == VIEW_DAILY; }));
    EXPECT_EQ(gpData->IsSDCard(), 0);
    EXPECT_EQ(gpData->GetDayCount(), 4);  // three nights and the running day
    SystemSettings settings;
    UpdateSettings([&settings](SystemSettings& stored) { settings = stored; });
    EXPECT_TRUE(QFileInfo::exists(QDir(settings.dirpath).filePath(QStringLiteral("SIM0001Ana Lee.USR"))));
    EXPECT_EQ(settings.tempFile, QDir(settings.dirpath).filePath(QStringLiteral("SIM0001Ana Lee.USR")));
}

}  // namespace
