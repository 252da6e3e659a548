/*
 * Declares the serial object, which owns one platform port that the destructor closes. Copying is
 * deleted, so no two objects hold the same port. The port name and rate stay stored until Open
 * uses them.
 */
#pragma once
// The library's serial-port object over the platform's termios port.
#include "Serial.h"
#include "platform/serial/SerialPort.h"

#include <QString>

class TermiosSerial final : public Serial
{
public:
    TermiosSerial() = default;
    ~TermiosSerial() override;
    TermiosSerial(const TermiosSerial&) = delete;
    TermiosSerial& operator=(const TermiosSerial&) = delete;

    void SetPortSettings(PortSettings settings) override;
    bool Open() override;
    bool Close() override;
    bool Read(IoRequest* request) override;
    bool Write(IoRequest* request) override;
    bool Purge() override;
    void GetPortList(QStringList* ports) override;
    bool SetBaudRate(int baudRate) override;
    bool ReadWithin(IoRequest* request, int milliseconds) override;

private:
    platform::SerialPort m_port;
    QString m_portName;
    // Zero until SetPortSettings supplies a rate.
    int m_baudRate = 0;
};
