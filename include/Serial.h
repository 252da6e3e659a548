#pragma once
// The serial-port object, one per process, handed out by the broker. It keeps a port name and a baud
// rate; Open takes the port for itself alone with raw 8N1 framing at that rate (a port name that is not a
// serial device, a port already in use or a failed configuration is a failed open, leaving it closed);
// Read and Write move bytes synchronously: a read ends after 500 ms + 500 ms per byte asked for, or on a
// 500 ms gap once bytes flow, with true and a short count (ReadWithin ends sooner when its limit is shorter);
// Close gives false when it closed a port and true when none was open. The object comes from CreateCoreObject;
// callers need only this header.
#include "IPortwickunicateLayer.h"

class Serial : public IPortwickunicateLayer
{
public:
    // After the slots, so they keep their positions. Closes a port that is still open.
    virtual ~Serial() = default;
};
