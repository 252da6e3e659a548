#pragma once
// A device with therapy data to download: nights of use up to the day before the device's clock date, a
// running day for that date with detail records, a registered patient and a device record.
#include "tests/support/devicesim/DeviceModel.h"

namespace devsim {

// `family` 'A' or 'B'; `nights` 1 to 300.
devicesim::DeviceState DemoDevice(char family, int nights);

}  // namespace devsim
