#pragma once
// The serial-port object handed out by the broker: it keeps a port name and a baud rate, opens the port
// for itself alone with raw 8N1 framing, and moves bytes synchronously within fixed time-outs.
#include "IPortwickunicateLayer.h"
#include "platform/serial/SerialPort.h"

#include <QString>

class Serial : public IPortwickunicateLayer
{
public:
    Serial() = default;
    Serial(const Serial&) = delete;
    Serial& operator=(const Serial&) = delete;

    void SetPortSettings(PortSettings settings) override;  // slot 0
    bool Open() override;                                  // slot 1
    bool Close() override;                                 // slot 2
    bool Read(IoRequest* request) override;                // slot 3
    bool Write(IoRequest* request) override;               // slot 4
    bool Purge() override;                                 // slot 5
    void GetPortList(QStringList* ports) override;         // slot 6
    bool SetBaudRate(int baudRate) override;               // slot 7

    // After the slots, so they keep their positions. Closes a port that is still open.
    virtual ~Serial();

private:
    platform::SerialPort m_port;
    QString m_portName;
    int m_baudRate = 0;
};
