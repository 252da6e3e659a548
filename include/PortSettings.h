#pragma once
// The serial-port settings as one record: one row of the `config` table.
#include <QString>

struct PortSettings
{
    QString comIndex;  // port name: a device name such as "ttyUSB0" or a full path
    int baud = 0;      // baud rate
    int ctimeout = 0;  // receive time-out in seconds, used by the device plug-in
    QString dirpath;
    QString sender;
    QString email;
};
