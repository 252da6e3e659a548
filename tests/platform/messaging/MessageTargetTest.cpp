/*
 * Exercises SendMessage to objects that are both a QObject and a MessageTarget. A same-thread send
 * calls OnMessage directly, a non-target or null answers 0, and a send from another thread blocks
 * until the target's thread has run the handler.
 */
#include "platform/messaging/MessageTarget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class RecordingTarget : public QObject, public platform::MessageTarget
{
public:
    RecordingTarget() : platform::MessageTarget(this) {}

    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override
    {
        handlerThread = QThread::currentThread();
        lastMessage = message;
        // Returning wParam + lParam lets each test check by their sum that both arguments arrived,
        // for example 2 and 40 give 42.
        return static_cast<intptr_t>(wParam) + lParam;
    }

    QThread* handlerThread = nullptr;
    uint32_t lastMessage = 0;
};

TEST(MessageTarget, SameThreadSendIsADirectCall)
{
    RecordingTarget target;
    EXPECT_EQ(platform::SendMessage(&target, platform::WM_USER + 5, 2, 40), 42);
    EXPECT_EQ(target.lastMessage, platform::WM_USER + 5);
    EXPECT_EQ(target.handlerThread, QThread::currentThread());
}

TEST(MessageTarget, WindowsThatAreNoTargetAnswerZero)
{
    QObject plain;
    EXPECT_EQ(platform::SendMessage(&plain, platform::WM_USER, 1, 1), 0);
    EXPECT_EQ(platform::SendMessage(static_cast<platform::MessageTarget*>(nullptr), platform::WM_USER, 1, 1), 0);
}

// A worker's send runs the handler on the target's thread and returns only after it has finished.
TEST(MessageTarget, WorkerSendBlocksUntilTheTargetThreadHandledIt)
{
    RecordingTarget target;
    std::atomic<bool> done = false;
    intptr_t result = 0;
    std::thread worker([&] {
        result = platform::SendMessage(static_cast<QObject*>(&target), platform::WM_USER + 8, 5, 6);
        done = true;
    });
    QElapsedTimer guard;
    guard.start();
    // The main thread must keep processing events so the worker's message can run here, and the
    // 60-second guard ends the loop if it never arrives.
    while (!done && guard.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    worker.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(result, 11);
    EXPECT_EQ(target.handlerThread, QThread::currentThread());
}

}  // namespace
