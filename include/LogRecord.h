#pragma once
// One row of the command log (`LogTable`).
#include <QString>

#include <cstdint>

struct LogRecord
{
    int id = 0;
    QString LogType;
    QString LogContent;
    int64_t StartTime = 0;  // seconds since 1970
    int64_t EndTime = 0;    // seconds since 1970
    int result = 0;         // SQLite result code of the operation's last statement
};
