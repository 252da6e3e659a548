#pragma once
// Records the messages Qt's message handler gets (qWarning and the like, from every library of the process)
// while the object lives; each goes on to the handler that was installed before.
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

class QtMessageLog
{
public:
    QtMessageLog()
    {
        Instance() = this;
        m_previous = qInstallMessageHandler(&Handle);
    }
    ~QtMessageLog()
    {
        qInstallMessageHandler(m_previous);
        Instance() = nullptr;
    }
    QtMessageLog(const QtMessageLog&) = delete;
    QtMessageLog& operator=(const QtMessageLog&) = delete;

    // The messages so far that contain `part`.
    QStringList containing(const QString& part) const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages.filter(part);
    }

private:
    static QtMessageLog*& Instance()
    {
        static QtMessageLog* instance = nullptr;
        return instance;
    }

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (QtMessageLog* log = Instance()) {
            {
                QMutexLocker lock(&log->m_mutex);
                log->m_messages << message;
            }
            if (log->m_previous)
                log->m_previous(type, context, message);
        }
    }

    mutable QMutex m_mutex;
    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace testsupport
