/*
 * Logs a fault that left a guarded command, then calls the caller's callback to tell the user.
 * Both steps are shielded, so no exception leaves this noexcept function.
 */
#include "platform/guard/CommandGuard.h"

#include <QLoggingCategory>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(guardLog, kCommandGuardCategory)

}  // namespace

void ReportGuardedFault(const std::function<std::string()>& command, const char* what,
                        const std::function<void()>& tellUser) noexcept
{
    const char* reason = what ? what : "an exception of unknown type";
    try {
        // Asking command() for the name may itself throw; the catch then logs the reason without
        // the name.
        qCCritical(guardLog, "command \"%s\" failed: %s", command().c_str(), reason);
    } catch (...) {
        qCCritical(guardLog, "a command failed: %s", reason);
    }
    if (!tellUser)
        return;
    // An exception from showing the message is logged, not passed on, because one leaving a
    // noexcept function would terminate the program.
    try {
        tellUser();
    } catch (...) {
        qCCritical(guardLog, "the failure could not be shown");
    }
}

}  // namespace platform
