/*
 * Ends the process with _exit, skipping atexit handlers and stdio flushing.
 */
#include "platform/process/ProcessExit.h"

#include <unistd.h>

namespace platform {

void exitProcessNow(int exitCode)
{
    _exit(exitCode);
}

}  // namespace platform
