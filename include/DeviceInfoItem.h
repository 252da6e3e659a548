#pragma once
// One device row (`deviceinfo`): the serial number, a date and three counters of the device.
#include <QString>

#include <cstdint>

struct DeviceInfoItem
{
    QString DeviceID;
    uint16_t uYear = 0;
    uint16_t uMonth = 0;
    uint8_t uDay = 0;
    uint32_t uOpTime = 0;
    uint32_t uWorkTime = 0;
    uint32_t uTreatTimes = 0;
};
