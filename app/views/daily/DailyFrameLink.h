#pragma once
// What the daily view needs of the main frame: the window its requests go to, the path of the open file and
// the broker whose settings database it reads.
#include "platform/messaging/MessageTarget.h"

#include <QString>

#include <functional>

class IRelaymint;

namespace platform {
class PrinterCatalog;
}

struct DailyFrameLink
{
    platform::MessageTarget* frame = nullptr;  // receives WM_FRAME_REQUEST and WM_SWITCH_VIEW
    std::function<QString()> filePath;         // the open data file
    IRelaymint* broker = nullptr;              // may be null (tests)
    platform::PrinterCatalog* printers = nullptr;  // where printing picks a PDF default; null leaves it alone
};
