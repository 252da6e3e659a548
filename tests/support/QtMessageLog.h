#pragma once
// Records the messages Qt's message handler gets (qWarning and the like, from every library of the process)
// while the object lives: those the filter keeps (by default every one). Each message that is not kept, and each
// kept one unless the log swallows what it keeps, goes on to the handler that was installed before.
#include <QMessageLogContext>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <utility>

namespace testsupport {

class QtMessageLog
{
public:
    using Filter = std::function<bool(const QMessageLogContext& context, const QString& message)>;
    enum class Kept { PassedOn, Swallowed };

    // Logs nest: a message goes to the innermost log first, and what it passes on to the one around it.
    explicit QtMessageLog(Filter keep = {}, Kept kept = Kept::PassedOn)
        : m_keep(std::move(keep)), m_kept(kept), m_outer(Instance())
    {
        Instance() = this;
        if (!m_outer)
            m_previous = qInstallMessageHandler(&Handle);
    }
    ~QtMessageLog()
    {
        if (!m_outer)
            qInstallMessageHandler(m_previous);
        Instance() = m_outer;
    }
    QtMessageLog(const QtMessageLog&) = delete;
    QtMessageLog& operator=(const QtMessageLog&) = delete;

    QStringList messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }
    // The messages so far that contain `part`.
    QStringList containing(const QString& part) const { return messages().filter(part); }
    // The messages so far, which the log then forgets.
    QStringList take()
    {
        QMutexLocker lock(&m_mutex);
        return std::exchange(m_messages, {});
    }
    void clear() { take(); }

private:
    static QtMessageLog*& Instance()
    {
        static QtMessageLog* instance = nullptr;
        return instance;
    }

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (QtMessageLog* log = Instance())
            log->Take(type, context, message);
    }

    void Take(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (!m_keep || m_keep(context, message)) {
            {
                QMutexLocker lock(&m_mutex);
                m_messages << message;
            }
            if (m_kept == Kept::Swallowed)
                return;
        }
        if (m_outer)
            m_outer->Take(type, context, message);
        else if (m_previous)
            m_previous(type, context, message);
    }

    const Filter m_keep;
    const Kept m_kept;
    QtMessageLog* const m_outer;
    mutable QMutex m_mutex;
    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace testsupport
