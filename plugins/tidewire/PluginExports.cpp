// The library's exports: the plug-in object's factory pair, and a wait for the running device command.
#include "Tidewire.h"

#include "platform/guard/CommandGuard.h"

#include <mutex>
#include <set>

namespace {

// The objects the library made and has not freed: a wait without an object waits for all of them.
std::mutex gLiveMutex;
std::set<tidewire::Tidewire*>& LiveObjects()
{
    static std::set<tidewire::Tidewire*> objects;
    return objects;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void CreateObject(IKernelPluginLayer** slot)
{
    if (!slot || *slot)
        return;
    platform::RunGuarded("CreateObject", [slot] {
        auto* object = new tidewire::Tidewire();
        std::lock_guard lock(gLiveMutex);
        LiveObjects().insert(object);
        *slot = object;
    });
}

__attribute__((visibility("default"))) void FreeObject(IKernelPluginLayer** slot)
{
    if (!slot || !*slot)
        return;
    auto* object = static_cast<tidewire::Tidewire*>(*slot);
    {
        std::lock_guard lock(gLiveMutex);
        LiveObjects().erase(object);
    }
    platform::RunGuarded("FreeObject", [object] { delete object; });
    *slot = nullptr;
}

// Waits up to `milliseconds` until the plug-in object (null: every object of the library) runs no device
// command, keeping the calling (user-interface) thread's events moving; 1 when idle. For hosts and tests that
// must not unload in the middle of a command.
__attribute__((visibility("default"))) int TidewireWaitIdle(IKernelPluginLayer* plugin, int milliseconds)
{
    std::set<tidewire::Tidewire*> objects;
    if (plugin) {
        objects.insert(static_cast<tidewire::Tidewire*>(plugin));
    } else {
        std::lock_guard lock(gLiveMutex);
        objects = LiveObjects();
    }
    for (tidewire::Tidewire* object : objects)
        if (!object->WaitIdle(std::chrono::milliseconds(milliseconds)))
            return 0;
    return 1;
}

}  // extern "C"
