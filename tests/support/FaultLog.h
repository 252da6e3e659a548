#pragma once
// Records what the command guard logs ("quillon.guard") while the object lives, in every library of the process:
// the guard logs through Qt's one message handler. Other messages go on to the handler that was installed.
#include "platform/guard/CommandGuard.h"
#include "tests/support/QtMessageLog.h"

#include <cstring>

namespace testsupport {

class FaultLog
{
public:
    QStringList faults() const { return m_log.messages(); }
    void clear() { m_log.clear(); }

private:
    static bool FromTheGuard(const QMessageLogContext& context, const QString&)
    {
        return context.category && std::strcmp(context.category, platform::kCommandGuardCategory) == 0;
    }

    QtMessageLog m_log{&FromTheGuard, QtMessageLog::Kept::Swallowed};
};

}  // namespace testsupport
