#include "platform/guard/CommandGuard.h"

#include <QLoggingCategory>

#include <exception>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(guardLog, kCommandGuardCategory)

void LogFault(const std::function<std::string()>& command, const char* what) noexcept
{
    try {
        qCCritical(guardLog, "command \"%s\" failed: %s", command().c_str(), what);
    } catch (...) {
        qCCritical(guardLog, "a command failed: %s", what);
    }
}

}  // namespace

bool RunGuarded(const std::function<std::string()>& command, const std::function<void()>& body,
                const std::function<void()>& tellUser) noexcept
{
    try {
        body();
        return true;
    } catch (const std::exception& error) {
        LogFault(command, error.what());
    } catch (...) {
        LogFault(command, "an exception of unknown type");
    }
    if (tellUser) {
        try {
            tellUser();
        } catch (...) {
            qCCritical(guardLog, "the failure could not be shown");
        }
    }
    return false;
}

}  // namespace platform
