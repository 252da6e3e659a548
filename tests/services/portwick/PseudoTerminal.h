#pragma once
// A pseudo-terminal for serial tests: the code under test opens the terminal side by its path; the test
// talks through the controlling side and inspects the terminal's settings through its own descriptor.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        char name[256] = {};
        if (openpty(&m_controller, &m_terminal, name, nullptr, nullptr) == 0) {
            m_path = name;
            fcntl(m_controller, F_SETFL, fcntl(m_controller, F_GETFL) | O_NONBLOCK);
        }
    }
    ~PseudoTerminal()
    {
        if (m_controller >= 0)
            close(m_controller);
        if (m_terminal >= 0)
            close(m_terminal);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isValid() const { return !m_path.empty(); }
    const std::string& path() const { return m_path; }

    void send(const std::vector<uint8_t>& bytes) const
    {
        ASSERT_EQ(write(m_controller, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Whatever the terminal side has written so far, waiting at most waitMs for the first byte.
    std::vector<uint8_t> received(int waitMs) const
    {
        std::vector<uint8_t> bytes;
        pollfd entry{m_controller, POLLIN, 0};
        int timeout = waitMs;
        while (poll(&entry, 1, timeout) > 0 && (entry.revents & POLLIN)) {
            uint8_t chunk[256];
            const ssize_t got = read(m_controller, chunk, sizeof chunk);
            if (got <= 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + got);
            timeout = 100;
        }
        return bytes;
    }

    // True once the terminal side has input waiting (without taking it).
    bool inputWaiting(int waitMs) const
    {
        pollfd entry{m_terminal, POLLIN, 0};
        return poll(&entry, 1, waitMs) > 0 && (entry.revents & POLLIN);
    }

    termios settings() const
    {
        termios current{};
        tcgetattr(m_terminal, &current);
        return current;
    }

private:
    int m_controller = -1;
    int m_terminal = -1;
    std::string m_path;
};
