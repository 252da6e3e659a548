#include "DeviceCommands.h"

#include "platform/text/TypedFormat.h"

#include "DBClass.h"
#include "Hearthkit.h"
#include "IRelaymint.h"
#include "Serial.h"

#include <QStringList>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace tidewire {

namespace {

constexpr int kSearchRates[] = {9600, 115200};
constexpr std::chrono::seconds kFailedSearchPause{3};

// Long requests report each byte to the step dialog.
class StepProgress final : public DeviceFrames::SendProgress
{
public:
    explicit StepProgress(PluginUi& ui) : m_ui(ui) {}
    void started(int payloadLength) override { m_ui.StepRange(payloadLength); }
    void byteWritten(int position) override
    {
        m_ui.StepPosition(position);
        m_ui.StepPhase(0);
    }

private:
    PluginUi& m_ui;
};

uint32_t littleEndian32(const std::vector<uint8_t>& bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Waits, unless a stop is requested first.
void pauseUnlessStopped(const std::stop_token& stop, std::chrono::milliseconds duration)
{
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    woken.wait_for(lock, stop, duration, [] { return false; });
}

}  // namespace

int clampedReplyTimeout(int seconds)
{
    return std::clamp(seconds, 1, 60);
}

std::chrono::milliseconds DeviceCommands::ReplyTimeout() const
{
    if (!m_context.port.settings)
        return kSearchTimeout;
    return std::chrono::seconds(clampedReplyTimeout(m_context.port.settings->ctimeout));
}

DeviceFrames::FrameLink DeviceCommands::Link()
{
    // The session's end is not stopped with the command: when the command is being stopped (the program
    // closing), its requests still go out, within a short grace.
    return DeviceFrames::FrameLink(*m_context.services.serial, m_context.clock, m_context.stop, &m_context.port.step,
                                   m_ending ? &m_endGrace : nullptr);
}

DeviceFrames::Reply DeviceCommands::Exchange(uint8_t command, uint8_t sub, std::span<const uint8_t> payload,
                                             std::size_t minimumLength, bool showProgress)
{
    DeviceServices& services = m_context.services;
    if (!services.serial)
        return {DeviceFrames::ReplyStatus::SendFailed, {}};
    // While the command is being stopped, each request of the session's end also has a short bound of its own.
    const bool endingStopped = m_ending && m_context.stop.stop_requested();
    DeviceFrames::FrameLink link = Link();
    StepProgress progress(m_context.ui);
    return Judged(link.exchange(command, sub, payload,
                                endingStopped ? std::min(ReplyTimeout(), kStoppedSessionEndTimeout) : ReplyTimeout(),
                                showProgress ? &progress : nullptr),
                  minimumLength);
}

DeviceFrames::Reply DeviceCommands::Judged(DeviceFrames::Reply reply, std::size_t minimumLength)
{
    if (reply.ok() && reply.payload.size() < minimumLength)
        reply = {DeviceFrames::ReplyStatus::Truncated, {}};
    if (!reply.ok() && reply.status != DeviceFrames::ReplyStatus::Cancelled && m_context.services.db)
        m_context.services.db->SetAutoDetect(1);
    return reply;
}

bool DeviceCommands::AnswersClockQuery()
{
    // A request that went unanswered on this port before the search (a device busy with a slow answer) may
    // still be answered: the query is its own marker, so that late answer is read past rather than taken for
    // the query's, and the query's own answer that follows it is not purged.
    return Judged(Link().exchangeReadingPast(1, 5, {}, ReplyTimeout()), 6).ok();
}

bool DeviceCommands::Connect()
{
    DeviceServices& services = m_context.services;
    if (!services.broker)
        return false;
    services.broker->SetOwnerWnd(m_context.ui.MainFrame());
    if (!services.broker->CheckReady())
        return false;
    services.broker->GetCoreObject(&services.serial);
    PortSettings settings;
    services.broker->GetPortSettings(&settings);
    m_context.port.settings = settings;
    m_context.ui.StepLanguage(m_context.language);
    return services.serial != nullptr;
}

bool DeviceCommands::OpenPort()
{
    Serial* serial = m_context.services.serial;
    if (!serial || !m_context.port.settings)
        return false;
    serial->SetPortSettings(*m_context.port.settings);
    m_context.port.step = {};
    return serial->Open();
}

bool DeviceCommands::ProbePorts()
{
    DeviceServices& services = m_context.services;
    if (!services.system || !services.db)
        return false;
    if (!services.serial && services.broker)
        services.broker->GetCoreObject(&services.serial);
    if (!services.serial)
        return false;
    QStringList ports;
    services.system->GetComPorts(&ports);
    PluginUi& ui = m_context.ui;
    for (const int rate : kSearchRates) {
        for (auto port = ports.crbegin(); port != ports.crend(); ++port) {
            if (m_context.stop.stop_requested()) {
                ui.SearchHide();
                return false;
            }
            const QString status = platform::FormatText(m_context.Text("AutoCheckDevice"), {*port, rate});
            ui.SearchStatus(status, true);
            PortSettings trial;
            trial.comIndex = *port;
            trial.baud = rate;
            services.serial->SetPortSettings(trial);
            if (!services.serial->Open())
                continue;
            const bool answered = AnswersClockQuery();
            services.serial->Purge();
            services.serial->Close();
            if (!answered)
                continue;
            ui.SearchStatus(status, true);
            services.db->SetBaud(rate);
            services.db->SetComIndex(*port);
            services.db->AddBaud(rate);
            services.db->SetTimeout(kStoredTimeoutAfterSearch);
            ui.SearchHide();
            return true;
        }
    }
    ui.SearchStatus(m_context.Text("AutoCheckConnect"), false);
    pauseUnlessStopped(m_context.stop, kFailedSearchPause);
    ui.SearchHide();
    return false;
}

uint32_t DeviceCommands::ReadDeviceId()
{
    if (!Connect() || !OpenPort())
        return 0;
    const DeviceFrames::Reply reply = Exchange(1, 10, {}, 4);
    if (!reply.ok())
        return 0;
    return littleEndian32(reply.payload);
}

int DeviceCommands::PortRate() const
{
    return m_context.port.settings ? m_context.port.settings->baud : kSlowRate;
}

void DeviceCommands::SetPortRate(int baud)
{
    m_context.services.serial->SetBaudRate(baud);
    if (m_context.port.settings)
        m_context.port.settings->baud = baud;
}

RateSwitchOutcome DeviceCommands::SwitchDeviceRate(int baud)
{
    const DeviceFrames::Reply identity = Exchange(1, 10, {}, 4);
    if (!identity.ok())
        return {RateSwitch::Unanswered, {}};
    if (littleEndian32(identity.payload) < FAMILY_A_ID)
        return {RateSwitch::Refused, {}};
    uint8_t code = 0;
    if (baud == 115200)
        code = 2;
    else if (baud != kSlowRate)
        return {RateSwitch::Refused, {}};
    const int from = PortRate();
    const uint8_t request[1] = {code};
    const DeviceFrames::Reply reply = Exchange(2, 11, request, 1);
    if (reply.ok() && reply.payload[0] != 0)
        return {RateSwitch::Refused, {}};
    // The device changes its rate right after its answer: without an answer understood, and when the port
    // cannot follow, nobody knows which rate it is at.
    if (!reply.ok() || !m_context.services.serial->SetBaudRate(baud)) {
        const bool unanswered =
            reply.status == DeviceFrames::ReplyStatus::NoReply || reply.status == DeviceFrames::ReplyStatus::Cancelled;
        return {RateSwitch::Unsettled, UnsettledSwitch{from, baud, unanswered}};
    }
    if (m_context.port.settings)
        m_context.port.settings->baud = baud;
    return {RateSwitch::Switched, {}};
}

RateSwitch DeviceCommands::ReturnToSlowRateAt(int rate)
{
    if (rate != PortRate())
        SetPortRate(rate);
    const RateSwitch result = SwitchDeviceRate(kSlowRate).result;
    if (result != RateSwitch::Unanswered)
        return result;
    // A device busy with an earlier request (a slow answer still coming) reads its requests once it is done:
    // the switch goes out all the same, for the device to find then.
    m_context.services.serial->Purge();
    const uint8_t request[1] = {0};
    Link().send(2, 11, request);
    m_context.port.step.inStep = false;  // its answer may still come
    return RateSwitch::Unanswered;
}

void DeviceCommands::EndSession(const std::optional<UnsettledSwitch>& unsettled)
{
    DeviceServices& services = m_context.services;
    if (!services.serial)
        return;
    m_ending = true;
    if (unsettled && unsettled->unanswered) {
        // A late answer comes at the old rate, and the device changes its rate right after it: wait for it, so
        // that the requests at the new rate do not reach the device before it has changed.
        Link().receive(2, 11, m_context.stop.stop_requested() ? kStoppedSessionEndTimeout : ReplyTimeout());
    }
    // Where the device is stays unknown after a switch not understood, at the start of the session or now: it is
    // asked once more at the other rate it may be at.
    const RateSwitch first = ReturnToSlowRateAt(unsettled ? unsettled->to : PortRate());
    const bool whereaboutsKnown = first == RateSwitch::Switched || first == RateSwitch::Refused;
    if (!whereaboutsKnown && (unsettled || first == RateSwitch::Unsettled))
        ReturnToSlowRateAt(unsettled ? unsettled->from : kSlowRate);
    m_ending = false;
    if (services.db) {
        services.db->SetBaud(kSlowRate);
        services.db->AddBaud(kSlowRate);
    }
    services.serial->Purge();
    services.serial->Close();
}

bool DeviceCommands::CheckDeviceClock()
{
    const DeviceFrames::Reply reply = Exchange(1, 5, {}, 6);
    if (!reply.ok())
        return true;
    if (reply.payload[0] == 0 && reply.payload[1] == 0 && reply.payload[2] == 0) {
        m_context.Message("DownloadCheck", "pTip");
        return false;
    }
    return true;
}

std::optional<Sector> DeviceCommands::ReadSector(uint32_t address)
{
    const uint16_t number = static_cast<uint16_t>(address >> 9);
    const uint8_t request[2] = {static_cast<uint8_t>(number & 0xFF), static_cast<uint8_t>(number >> 8)};
    // Every sector the plug-in asks for lies inside the device's memory: an answer of any other length than a
    // sector is damaged or answers another request, never erased memory, and padding it would put made-up
    // bytes into the user's file.
    const DeviceFrames::Reply reply = Exchange(4, 2, request, kSectorBytes);
    if (!reply.ok() || reply.payload.size() != kSectorBytes) {
        m_context.port.step.inStep = false;
        return std::nullopt;
    }
    Sector sector;
    std::copy_n(reply.payload.begin(), kSectorBytes, sector.begin());
    return sector;
}

void deviceRecordToFileOrder(DeviceRecord& record)
{
    const auto reverse = [&](std::size_t offset, std::size_t size) {
        std::reverse(record.begin() + static_cast<std::ptrdiff_t>(offset),
                     record.begin() + static_cast<std::ptrdiff_t>(offset + size));
    };
    reverse(46, 2);
    reverse(48, 4);
    for (std::size_t offset = 52; offset <= 76; offset += 2)
        reverse(offset, 2);
}

std::optional<Sector> DeviceCommands::ReadPatientRecord()
{
    std::optional<Sector> sector = ReadSector(kPatientRecordAddress);
    if (!sector)
        m_context.Message("CanNotReadRegister", "pTip");
    return sector;
}

bool DeviceCommands::ReadDeviceRecord(DeviceRecord& record, Sector& sector)
{
    return ReadRecordAt(kDeviceRecordAddress, record, sector);
}

bool DeviceCommands::ReadCardDeviceRecord(DeviceRecord& record, Sector& sector)
{
    return ReadRecordAt(kCardDeviceRecordAddress, record, sector);
}

bool DeviceCommands::ReadRecordAt(uint32_t address, DeviceRecord& record, Sector& sector)
{
    const std::optional<Sector> read = ReadSector(address);
    if (!read) {
        m_context.Message("ReadDeviceErr", "pTip");
        return false;
    }
    sector = *read;
    std::copy_n(sector.begin(), record.size(), record.begin());
    constexpr std::size_t kSerialOffset = 8;
    if (record[kSerialOffset] == 0xFF) {
        m_context.Message("DeviceNull", "pTip");
        return false;
    }
    deviceRecordToFileOrder(record);
    std::copy(record.begin(), record.end(), sector.begin());
    return true;
}

bool DeviceCommands::WritePatientRecord(const Sector& record)
{
    const auto lastKept = std::find_if(record.rbegin(), record.rend(), [](uint8_t byte) { return byte != 0xFF; });
    const std::size_t length = static_cast<std::size_t>(record.rend() - lastKept);
    std::vector<uint8_t> payload(length + 2);
    payload[0] = static_cast<uint8_t>(kPatientRecordAddress & 0xFF);
    payload[1] = static_cast<uint8_t>(kPatientRecordAddress >> 8);
    std::copy_n(record.begin(), length, payload.begin() + 2);

    PluginUi& ui = m_context.ui;
    ui.StepShow(true);
    const bool sent = Exchange(5, 1, payload, 0, true).ok();
    ui.StepShow(false);
    // The device's answer says nothing of what it stored: read the record back.
    const std::optional<Sector> stored = sent ? ReadSector(kPatientRecordAddress) : std::nullopt;
    const bool written = stored && std::equal(record.begin(), record.begin() + length, stored->begin());
    m_context.Message(written ? "WriteToDeiceSucc" : "WriteToDeiceFail", "pTip");
    return written;
}

}  // namespace tidewire
