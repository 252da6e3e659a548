#include "CommandRunner.h"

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

bool CommandRunner::Start(std::function<void(std::stop_token)> body)
{
    if (m_busy.exchange(true))
        return false;
    if (m_thread.joinable())
        m_thread.join();  // the previous command has finished its body
    m_thread = std::jthread([this, body = std::move(body)](std::stop_token stop) {
        BusyMark mark(m_busy);
        try {
            body(stop);
        } catch (...) {
            // The bodies report their own failures; nothing may leave the thread.
        }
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
