#pragma once
// The one guard around everything that runs on the user's behalf: a Qt event, a plug-in contract entry, a
// worker thread's command. An exception that leaves the body is logged with the command's name under the
// logging category "quillon.guard" (shared by every library of the process through Qt's message handler),
// then `tellUser` shows the error text; the caller goes on with the data as the command left them.
#include <exception>
#include <functional>
#include <string>

namespace platform {

inline constexpr const char* kCommandGuardCategory = "quillon.guard";

// Logs a fault that left a guarded body (`what` null: not a standard exception), then calls `tellUser`.
void ReportGuardedFault(const std::function<std::string()>& command, const char* what,
                        const std::function<void()>& tellUser) noexcept;

// Runs `body`; false when an exception left it. `command` names the command, and is asked only on a fault. The
// body is called directly (no wrapper is made), as the guard runs around every event of the program.
template <typename Body>
bool RunGuarded(const std::function<std::string()>& command, Body&& body,
                const std::function<void()>& tellUser = {}) noexcept
{
    try {
        body();
        return true;
    } catch (const std::exception& error) {
        ReportGuardedFault(command, error.what(), tellUser);
    } catch (...) {
        ReportGuardedFault(command, nullptr, tellUser);
    }
    return false;
}

// The same for a command whose name is known beforehand.
template <typename Body>
bool RunGuarded(const std::string& command, Body&& body, const std::function<void()>& tellUser = {}) noexcept
{
    return RunGuarded([&command] { return command; }, std::forward<Body>(body), tellUser);
}

}  // namespace platform
