#pragma once
// The one guard around everything that runs on the user's behalf: a Qt event, a plug-in contract entry, a
// worker thread's command. An exception that leaves the body is logged with the command's name under the
// logging category "quillon.guard" (shared by every library of the process through Qt's message handler),
// then `tellUser` shows the error text; the caller goes on with the data as the command left them.
#include <functional>
#include <string>

namespace platform {

inline constexpr const char* kCommandGuardCategory = "quillon.guard";

// Runs `body`; false when an exception left it. `command` names the command, and is asked only on a fault.
bool RunGuarded(const std::function<std::string()>& command, const std::function<void()>& body,
                const std::function<void()>& tellUser = {}) noexcept;

// The same for a command whose name is known beforehand.
inline bool RunGuarded(const std::string& command, const std::function<void()>& body,
                       const std::function<void()>& tellUser = {}) noexcept
{
    return RunGuarded([&command] { return command; }, body, tellUser);
}

}  // namespace platform
