#pragma once
// The serial-port object: raw synchronous byte I/O with fixed framing (8N1) and time-outs.
// The operations are declared in slot order; the order is the contract between libraries.
#include "IoRequest.h"
#include "PortSettings.h"

#include <QStringList>

class IPortwickunicateLayer
{
public:
    virtual void SetPortSettings(PortSettings settings) = 0;  // slot 0
    virtual bool Open() = 0;                                  // slot 1
    virtual bool Close() = 0;                                 // slot 2
    virtual bool Read(IoRequest* request) = 0;                // slot 3
    virtual bool Write(IoRequest* request) = 0;               // slot 4
    virtual bool Purge() = 0;                                 // slot 5
    virtual void GetPortList(QStringList* ports) = 0;         // slot 6
    virtual bool SetBaudRate(int baudRate) = 0;               // slot 7
    // As Read, but the read ends at the latest `milliseconds` after it began (0: only what has arrived).
    virtual bool ReadWithin(IoRequest* request, int milliseconds) = 0;  // slot 8

protected:
    ~IPortwickunicateLayer() = default;
};

class Serial;

extern "C" {
void CreateCoreObject(Serial** object);
void FreeCoreObject(Serial** object);
}
