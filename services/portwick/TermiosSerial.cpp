/*
 * Implements the serial interface by forwarding to one platform::SerialPort. SetPortSettings only
 * stores the name and rate. Open then purges and closes any earlier connection, resolves the
 * device path and opens at the stored rate. Read, ReadWithin and Write pass an IoRequest's buffer,
 * length and count straight to the port. SetBaudRate works only on an open port.
 */
#include "TermiosSerial.h"

#include "PortPath.h"
#include "platform/serial/SerialPortList.h"

#include <chrono>
#include <thread>

namespace {

// The rates a device may be switched to once connected.
bool isSwitchableRate(int baudRate)
{
    // A rate outside this list, such as 4800, makes SetBaudRate keep the port's current rate.
    return baudRate == 9600 || baudRate == 19200 || baudRate == 38400 || baudRate == 57600 || baudRate == 115200;
}

}  // namespace

TermiosSerial::~TermiosSerial()
{
    m_port.close();
}

void TermiosSerial::SetPortSettings(PortSettings settings)
{
    // The settings are only stored here and take effect at the next Open.
    m_portName = settings.comIndex;
    m_baudRate = settings.baud;
}

bool TermiosSerial::Open()
{
    // Purging and closing first means a second Open starts from a fresh connection.
    Purge();
    Close();
    const std::string path = portwick::portPath(m_portName);
    // A name that portPath rejects fails before the port is touched.
    if (path.empty())
        return false;
    return m_port.open(path, m_baudRate);
}

bool TermiosSerial::Close()
{
    if (!m_port.isOpen())
        return true;
    m_port.close();
    return false;
}

bool TermiosSerial::Read(IoRequest* request)
{
    // A null request fails without touching the port.
    return request && m_port.read(request->buffer, request->length, request->count);
}

bool TermiosSerial::ReadWithin(IoRequest* request, int milliseconds)
{
    return request &&
           m_port.read(request->buffer, request->length, request->count, std::chrono::milliseconds(milliseconds));
}

bool TermiosSerial::Write(IoRequest* request)
{
    return request && m_port.write(request->buffer, request->length, request->count);
}

bool TermiosSerial::Purge()
{
    m_port.purge();
    return true;
}

void TermiosSerial::GetPortList(QStringList* ports)
{
    if (!ports)
        return;
    ports->clear();
    for (const std::string& port : platform::listSerialPorts())
        ports->append(QString::fromStdString(port));
}

bool TermiosSerial::SetBaudRate(int baudRate)
{
    if (!m_port.isOpen())
        return false;
    // Any other rate keeps the port's current one; the framing is set again either way.
    if (!m_port.setBaudRate(isSwitchableRate(baudRate) ? baudRate : m_port.baudRate()))
        return false;
    // After a successful switch, pending data is discarded and the call waits 10 ms before
    // reporting success.
    m_port.purge();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
}
