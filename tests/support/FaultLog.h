#pragma once
// Records what the command guard logs ("quillon.guard") while the object lives, in every library of the process:
// the guard logs through Qt's one message handler. Other messages go on to the handler that was installed.
#include "platform/guard/CommandGuard.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstring>

namespace testsupport {

class FaultLog
{
public:
    FaultLog()
    {
        Instance() = this;
        m_previous = qInstallMessageHandler(&Handle);
    }
    ~FaultLog()
    {
        qInstallMessageHandler(m_previous);
        Instance() = nullptr;
    }
    FaultLog(const FaultLog&) = delete;
    FaultLog& operator=(const FaultLog&) = delete;

    QStringList faults() const
    {
        QMutexLocker lock(&m_mutex);
        return m_faults;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_faults.clear();
    }

private:
    static FaultLog*& Instance()
    {
        static FaultLog* instance = nullptr;
        return instance;
    }

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        FaultLog* log = Instance();
        if (log && context.category && std::strcmp(context.category, platform::kCommandGuardCategory) == 0) {
            QMutexLocker lock(&log->m_mutex);
            log->m_faults << message;
            return;
        }
        if (log && log->m_previous)
            log->m_previous(type, context, message);
    }

    mutable QMutex m_mutex;
    QStringList m_faults;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace testsupport
