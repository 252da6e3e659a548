#pragma once
// Ends the process at once: no destructors, no atexit handlers, no buffered output flushed.

namespace platform {

[[noreturn]] void exitProcessNow(int exitCode);

}  // namespace platform
