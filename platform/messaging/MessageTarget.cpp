/*
 * Sends a message to a MessageTarget. On the owner's thread the handler is called directly; from
 * any other thread the call is queued to that thread and the sender blocks for the result.
 */
#include "platform/messaging/MessageTarget.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace platform {

MessageTarget::MessageTarget(QObject* owner) : m_owner(owner) {}

MessageTarget::~MessageTarget() = default;

intptr_t SendMessage(MessageTarget* target, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (!target)
        return 0;
    QObject* owner = target->Owner();
    // With no owner there is no thread to queue to, so the handler runs on the caller's thread.
    if (!owner || owner->thread() == QThread::currentThread())
        return target->OnMessage(message, wParam, lParam);

    intptr_t result = 0;
    // Capturing by reference works because the blocking connection returns only after the lambda
    // has written result.
    QMetaObject::invokeMethod(
        owner, [&] { result = target->OnMessage(message, wParam, lParam); }, Qt::BlockingQueuedConnection);
    return result;
}

intptr_t SendMessage(QObject* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return SendMessage(dynamic_cast<MessageTarget*>(window), message, wParam, lParam);
}

}  // namespace platform
