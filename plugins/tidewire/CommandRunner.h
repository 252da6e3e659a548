#pragma once
// One device command at a time: a command runs on a thread of its own (or on the calling thread) only
// while no other runs; a command on its own thread may release the device before its thread ends. Stopping asks the running command to stop and waits for its thread, keeping the
// caller's events moving meanwhile, so a command waiting for the user-interface thread can finish.
#include <atomic>
#include <chrono>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

namespace tidewire {

class CommandRunner
{
public:
    CommandRunner() = default;
    ~CommandRunner();
    CommandRunner(const CommandRunner&) = delete;
    CommandRunner& operator=(const CommandRunner&) = delete;

    bool IsBusy() const { return m_busy; }
    // Starts the body of `command` on a new thread; false (and nothing started) while a command runs or the
    // thread of the last one has not ended. An exception that leaves the body is logged with the command's
    // name, then `tellUser` is called on that thread.
    bool Start(std::string command, std::function<void(std::stop_token)> body, std::function<void()> tellUser = {});
    // Called by the running body once its device work is done and only the program's answer to it is left
    // (the open request): commands run here may run from then on, while its thread goes on to its end.
    void ReleaseDevice();
    // Runs the body on the calling thread; false while a command runs.
    bool RunHere(const std::function<void()>& body);
    // Asks the running command to stop and joins its thread, calling `pump` while it waits.
    void StopAndJoin(const std::function<void()>& pump);
    // Waits until no command runs, calling `pump` meanwhile; false when the limit passed first.
    bool WaitIdle(std::chrono::milliseconds limit, const std::function<void()>& pump);

private:
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_released{false};  // the running body has released the device
    std::atomic<bool> m_threadRunning{false};
    std::jthread m_thread;
};

}  // namespace tidewire
