#pragma once
// A serial port over termios: raw 8N1 framing, exclusive use, and synchronous reads and writes bounded by
// time-outs in the manner of the classic serial-port API (a total budget per request plus, once data
// flows, a limit on the gap between bytes).
#include <chrono>
#include <cstdint>
#include <string>

namespace platform {

struct SerialTimeouts
{
    std::chrono::milliseconds readInterval{500};         // longest gap between two received bytes
    std::chrono::milliseconds readTotalPerByte{500};
    std::chrono::milliseconds readTotalConstant{500};
    std::chrono::milliseconds writeTotalPerByte{500};
    std::chrono::milliseconds writeTotalConstant{500};
};

class SerialPort
{
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens a serial terminal for this object alone and sets raw 8N1 at baudRate. Anything that is not a
    // serial terminal, a port in use by another open, an unsupported rate or a failed configuration fails
    // and leaves the object closed; error() says why.
    bool open(const std::string& path, int baudRate, const SerialTimeouts& timeouts = {});
    void close();
    bool isOpen() const { return m_fd >= 0; }
    int baudRate() const { return m_baudRate; }  // the rate last set on the open port
    const std::string& error() const { return m_error; }

    // Reads up to length bytes. True unless the port fails; a time-out ends the read with a short *count.
    bool read(uint8_t* buffer, uint32_t length, uint32_t* count);
    // As read, but ends at the latest `limit` after it began (a limit of 0 or less takes only what has arrived).
    bool read(uint8_t* buffer, uint32_t length, uint32_t* count, std::chrono::milliseconds limit);
    // Writes length bytes and waits until they are sent. True when all went; *count says how many did.
    bool write(const uint8_t* buffer, uint32_t length, uint32_t* count);
    // Drops whatever is waiting to be received or sent.
    bool purge();
    // Sets the speed (and again 8N1). False when the rate is not supported or the port refuses it.
    bool setBaudRate(int baudRate);

private:
    bool configure(int baudRate);
    bool readUntil(uint8_t* buffer, uint32_t length, uint32_t* count, std::chrono::steady_clock::time_point deadline);
    bool fail(const std::string& what);

    int m_fd = -1;
    int m_baudRate = 0;
    SerialTimeouts m_timeouts;
    std::string m_error;
};

}  // namespace platform
