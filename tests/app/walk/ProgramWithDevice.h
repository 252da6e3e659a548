#pragma once
// The running program with the device simulator on a pseudo-terminal that the program lists as a serial port.
#include "tests/app/walk/RunningProgram.h"
#include "tests/support/devicesim/DeviceSim.h"

#include <cstdlib>
#include <memory>

class ProgramWithDevice : public RunningProgram
{
protected:
    void TearDown() override
    {
        RunningProgram::TearDown();
        unsetenv("QUILLON_EXTRA_PORTS");
    }

    // The device plugged in: the simulator runs, and a program started from now on lists its port.
    void PlugInDevice(devicesim::DeviceState state)
    {
        m_device = std::make_unique<devicesim::DeviceSim>(std::move(state));
        ASSERT_TRUE(m_device->isRunning());
        setenv("QUILLON_EXTRA_PORTS", m_device->path().c_str(), 1);
    }

    // The program started afresh, its device plug-in using the device on its port, given time to answer.
    void StartWithTheDevice()
    {
        m_app.reset();
        RunningProgram::SetUp();
        if (HasFatalFailure())
            return;
        UseDeviceOn(m_device->path(), 10);
    }

    std::unique_ptr<devicesim::DeviceSim> m_device;
};
