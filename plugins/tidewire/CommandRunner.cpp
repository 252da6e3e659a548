#include "CommandRunner.h"

#include "platform/guard/CommandGuard.h"

namespace tidewire {

namespace {

constexpr std::chrono::milliseconds kPumpInterval{5};

// Clears the busy mark however the body ends.
class BusyMark
{
public:
    explicit BusyMark(std::atomic<bool>& busy) : m_busy(busy) {}
    ~BusyMark() { m_busy = false; }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    std::atomic<bool>& m_busy;
};

}  // namespace

CommandRunner::~CommandRunner()
{
    StopAndJoin([] {});
}

bool CommandRunner::Start(std::string command, std::function<void(std::stop_token)> body,
                          std::function<void()> tellUser)
{
    if (m_busy.exchange(true))
        return false;
    if (m_threadRunning) {  // a released command's thread has not ended yet
        m_busy = false;
        return false;
    }
    if (m_thread.joinable())
        m_thread.join();  // the previous command has finished its body
    m_released = false;
    m_threadRunning = true;
    m_thread = std::jthread([this, command = std::move(command), body = std::move(body),
                             tellUser = std::move(tellUser)](std::stop_token stop) {
        // Nothing may leave the thread: a failure is logged and told, and the runner is free again.
        platform::RunGuarded(command, [&] { body(stop); }, tellUser);
        // A released device may be in use by a command run here since.
        if (!m_released.exchange(false))
            m_busy = false;
        m_threadRunning = false;
    });
    return true;
}

void CommandRunner::ReleaseDevice()
{
    if (!m_released.exchange(true))
        m_busy = false;
}

bool CommandRunner::RunHere(const std::function<void()>& body)
{
    if (m_busy.exchange(true))
        return false;
    BusyMark mark(m_busy);
    body();
    return true;
}

void CommandRunner::StopAndJoin(const std::function<void()>& pump)
{
    if (!m_thread.joinable())
        return;
    m_thread.request_stop();
    while (m_threadRunning) {
        pump();
        std::this_thread::sleep_for(kPumpInterval);
    }
    m_thread.join();
}

bool CommandRunner::WaitIdle(std::chrono::milliseconds limit, const std::function<void()>& pump)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_busy || m_threadRunning) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        pump();
        std::this_thread::sleep_for(kPumpInterval);
    }
    return true;
}

}  // namespace tidewire
