#pragma once
// Window messages delivered synchronously to an object that lives on the user-interface thread.
// A send from the target's own thread is a direct call; a send from any other thread is queued to the
// target's thread and the sender blocks until the handler has returned. The thread that owns the target
// must therefore never wait on a thread that sends to it.
#include "MessageNumbers.h"

#include <cstdint>
#include <type_traits>

class QObject;

namespace platform {

using ::WM_COMMAND;
using ::WM_USER;

class MessageTarget
{
public:
    // `owner` is the object whose thread runs the handler (usually the window that is the target).
    explicit MessageTarget(QObject* owner);
    virtual ~MessageTarget();
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    // Handles one message; the result goes back to the sender.
    virtual intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

    QObject* Owner() const { return m_owner; }

private:
    QObject* m_owner;
};

// Delivers the message and returns the handler's result; 0 when there is no target.
intptr_t SendMessage(MessageTarget* target, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The same for a window that is a message target (found by its type); 0 when it is none.
intptr_t SendMessage(QObject* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// A window that is both a QObject and a target goes straight to its target.
template <typename Window>
    requires std::is_base_of_v<MessageTarget, Window>
intptr_t SendMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return SendMessage(static_cast<MessageTarget*>(window), message, wParam, lParam);
}

}  // namespace platform
