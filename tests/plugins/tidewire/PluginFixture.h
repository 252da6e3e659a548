/*
 * Start makes the simulator, puts its pseudo-terminal in QUILLON_EXTRA_PORTS after saving any
 * earlier value, loads the plug-in through the host, and resolves TidewireWaitIdle and the
 * broker's database. TearDown destroys the host first, while the variable still names the
 * simulator's port. Then it restores the saved value, or removes the variable if there was none.
 * Tests then drive items with RunToEnd.
 */
#pragma once
// The device plug-in loaded at run time by a test host, with the real broker, a fresh settings database and
// the simulated device on a pseudo-terminal listed among the serial ports; message boxes answered with OK and
// recorded.
#include "MessageRecorder.h"
#include "TidewireTestLanguage.h"
#include "tests/support/PluginTestHost.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/devicesim/DeviceSim.h"

#include "DBClass.h"
#include "IRelaymint.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tidewiretests {

class TidewirePluginTest : public testing::Test
{
protected:
    void TearDown() override
    {
        host.reset();
        if (previousPorts)
            setenv("QUILLON_EXTRA_PORTS", previousPorts->c_str(), 1);
        else
            unsetenv("QUILLON_EXTRA_PORTS");
    }

    // A failed ASSERT returns from Start only, and leaves the later members null or unset.
    void Start(devicesim::DeviceState state = devicesim::familyA(), LanguageMap language = TidewireTestLanguage())
    {
        sim = std::make_unique<devicesim::DeviceSim>(std::move(state));
        ASSERT_TRUE(sim->isRunning());
        if (const char* old = std::getenv("QUILLON_EXTRA_PORTS"))
            previousPorts = old;
        setenv("QUILLON_EXTRA_PORTS", sim->path().c_str(), 1);
        host = std::make_unique<testsupport::PluginTestHost>("libTidewire.so", std::move(language));
        ASSERT_TRUE(host->isLoaded()) << host->error();
        waitIdle = host->library().function<int(IKernelPluginLayer*, int)>("TidewireWaitIdle");
        ASSERT_NE(waitIdle, nullptr);
        auto* create = host->library().function<void(IRelaymint**)>("CreateInstanceObject");
        // Used when the plug-in exports no CreateInstanceObject of its own; the static library is
        // loaded once and stays loaded for the rest of the process.
        if (!create) {
            static platform::SharedLibrary relaymint = platform::SharedLibrary::load("libRelaymint.so");
            create = relaymint.function<void(IRelaymint**)>("CreateInstanceObject");
        }
        ASSERT_NE(create, nullptr);
        // The static pointer is shared by every test in the process, and each Start passes its
        // address to create again.
        static IRelaymint* broker = nullptr;
        create(&broker);
        broker->GetDBObject(&db);
        ASSERT_NE(db, nullptr);
    }

    void RunToEnd(const std::string& item)
    {
        host->Run(item);
        // Fails the test unless the plug-in's wait reports 1 within the given limit.
        ASSERT_EQ(waitIdle(host->plugin(), 120000), 1);
    }

    testsupport::ScratchHome home;
    MessageRecorder recorder;
    std::unique_ptr<devicesim::DeviceSim> sim;
    std::unique_ptr<testsupport::PluginTestHost> host;
    std::optional<std::string> previousPorts;
    int (*waitIdle)(IKernelPluginLayer*, int) = nullptr;
    DBClass* db = nullptr;
};

}  // namespace tidewiretests
