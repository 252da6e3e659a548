// The library's exports: the plug-in object's factory pair, and a wait for the running device command.
#include "Tidewire.h"

#include <new>

extern "C" {

__attribute__((visibility("default"))) void CreateObject(IKernelPluginLayer** slot)
{
    if (!slot || *slot)
        return;
    *slot = new (std::nothrow) tidewire::Tidewire();
}

__attribute__((visibility("default"))) void FreeObject(IKernelPluginLayer** slot)
{
    if (!slot || !*slot)
        return;
    delete static_cast<tidewire::Tidewire*>(*slot);
    *slot = nullptr;
}

// Waits up to `milliseconds` until the plug-in runs no device command, keeping the calling (user-interface)
// thread's events moving; 1 when idle. For hosts and tests that must not unload in the middle of a command.
__attribute__((visibility("default"))) int TidewireWaitIdle(IKernelPluginLayer* plugin, int milliseconds)
{
    if (!plugin)
        return 1;
    return static_cast<tidewire::Tidewire*>(plugin)->WaitIdle(std::chrono::milliseconds(milliseconds)) ? 1 : 0;
}

}  // extern "C"
