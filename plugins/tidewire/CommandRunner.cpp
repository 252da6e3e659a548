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
    if (m_thread.joinable())
        m_thread.join();  // the previous command has finished its body
    m_thread = std::jthread([this, command = std::move(command), body = std::move(body),
                             tellUser = std::move(tellUser)](std::stop_token stop) {
        BusyMark mark(m_busy);
        // Nothing may leave the thread: a failure is logged and told, and the runner is free again.
        platform::RunGuarded(command, [&] { body(stop); }, tellUser);
    });
    return true;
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
    while (m_busy) {
        pump();
        std::this_thread::sleep_for(kPumpInterval);
    }
    m_thread.join();
}

bool CommandRunner::WaitIdle(std::chrono::milliseconds limit, const std::function<void()>& pump)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_busy) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        pump();
        std::this_thread::sleep_for(kPumpInterval);
    }
    return true;
}

}  // namespace tidewire
