// The frame link over a real serial object, against the simulated device on a pseudo-terminal.
#include "app/data/deviceframes/FrameLink.h"
#include "tests/support/FakeLinkClock.h"
#include "tests/support/devicesim/DeviceSim.h"

#include "Serial.h"

#include <gtest/gtest.h>

#include <memory>
#include <stop_token>
#include <thread>

namespace {

using DeviceFrames::ReplyStatus;
using devicesim::Fault;
using devicesim::FaultRule;
using namespace std::chrono_literals;

struct SerialDeleter
{
    void operator()(Serial* serial) const { FreeCoreObject(&serial); }
};

class FrameLinkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.isRunning());
        Serial* made = nullptr;
        CreateCoreObject(&made);
        serial.reset(made);
        ASSERT_NE(made, nullptr);
        PortSettings settings;
        settings.comIndex = QString::fromStdString(sim.path());
        settings.baud = 9600;
        serial->SetPortSettings(settings);
        ASSERT_TRUE(serial->Open());
    }

    devicesim::DeviceSim sim;
    std::unique_ptr<Serial, SerialDeleter> serial;
    testsupport::FakeLinkClock clock{100ms};
};

struct ReplyCase
{
    const char* name;
    FaultRule rule;
    ReplyStatus status;
    std::chrono::milliseconds clockStep = 10ms;  // a coarse step lets a silent wait end after two reads
};

class LinkReplies : public FrameLinkTest, public testing::WithParamInterface<ReplyCase>
{
};

TEST_P(LinkReplies, AreJudgedWholeAndTheLinkRecovers)
{
    sim.addFault(GetParam().rule);
    testsupport::FakeLinkClock stepping(GetParam().clockStep);
    DeviceFrames::FrameLink link(*serial, stepping);
    const DeviceFrames::Reply reply = link.exchange(1, 10, {}, 3000ms);
    EXPECT_EQ(reply.status, GetParam().status);
    if (reply.ok())
        EXPECT_EQ(reply.payload, (std::vector<uint8_t>{0x02, 0x00, 0x00, 0x01}));
    else
        EXPECT_TRUE(reply.payload.empty());

    // Nothing of a bad reply is left behind for the next request.
    const DeviceFrames::Reply next = link.exchange(1, 5, {}, 3000ms);
    ASSERT_EQ(next.status, ReplyStatus::Ok);
    EXPECT_EQ(next.payload.size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(
    FrameLink, LinkReplies,
    testing::Values(ReplyCase{"Clean", {Fault::Silence, 9, 9}, ReplyStatus::Ok},
                    ReplyCase{"GarbageBefore", {Fault::GarbageBefore, 1, 10, 1, false, 40}, ReplyStatus::Ok},
                    ReplyCase{"Drip", {Fault::Drip, 1, 10, 1, false, 20}, ReplyStatus::Ok},
                    ReplyCase{"Silence", {Fault::Silence, 1, 10}, ReplyStatus::NoReply, 1500ms},
                    ReplyCase{"WrongCommand", {Fault::WrongCommand, 1, 10}, ReplyStatus::WrongCommand},
                    ReplyCase{"WrongSub", {Fault::WrongSub, 1, 10}, ReplyStatus::WrongSub},
                    ReplyCase{"BadChecksum", {Fault::BadChecksum, 1, 10}, ReplyStatus::BadChecksum},
                    ReplyCase{"BadEnd", {Fault::BadEnd, 1, 10}, ReplyStatus::BadEnd},
                    ReplyCase{"Truncated", {Fault::Truncate, 1, 10, 1, false, 7}, ReplyStatus::Truncated},
                    ReplyCase{"LengthFFFF", {Fault::LengthHuge, 1, 10}, ReplyStatus::TooLong}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// A sector answer later than the time-out, by less than one and by more than two time-outs: the sector is
// asked again, as the download does (three tries), and no answer ever lands on a later request.
struct LateCase
{
    const char* name;
    int lateMs;
};

class LateAnswers : public FrameLinkTest, public testing::WithParamInterface<LateCase>
{
protected:
    std::vector<uint8_t> SectorOfTheImage(uint16_t sector) const
    {
        const std::vector<uint8_t> image = sim.state().image;
        return {image.begin() + sector * 512, image.begin() + (sector + 1) * 512};
    }
};

TEST_P(LateAnswers, AreNeverTakenForTheAnswerToALaterRequest)
{
    sim.addFault({Fault::Late, 4, 2, 1, false, GetParam().lateMs});
    DeviceFrames::LinkStep step;
    DeviceFrames::FrameLink link(*serial, DeviceFrames::systemLinkClock(), {}, &step);
    for (const uint16_t sector : {0x10, 0x11, 0x12}) {
        const uint8_t request[2] = {static_cast<uint8_t>(sector), static_cast<uint8_t>(sector >> 8)};
        DeviceFrames::Reply reply;
        for (int attempt = 0; attempt < 3 && !reply.ok(); ++attempt)
            reply = link.exchange(4, 2, request, 1000ms);
        ASSERT_TRUE(reply.ok()) << "sector " << sector;
        EXPECT_EQ(reply.payload, SectorOfTheImage(sector)) << "sector " << sector;
    }
    EXPECT_TRUE(step.inStep);
    EXPECT_EQ(step.markersUnanswered, 0);
}

INSTANTIATE_TEST_SUITE_P(FrameLink, LateAnswers,
                         testing::Values(LateCase{"WithinTwoTimeOuts", 1500}, LateCase{"AfterTwoTimeOuts", 2500}),
                         [](const testing::TestParamInfo<LateCase>& info) { return std::string(info.param.name); });

// A query that is its own marker (the port search's) after an identity query whose answer came late, and a
// damaged frame before its answer: the late identity answer is read past, never taken and never the cause of a
// purge, its own answer follows, and the link is in step without a marker; a damaged frame still fails it.
TEST_F(FrameLinkTest, AQueryReadingPastTakesItsOwnAnswerAfterALateOne)
{
    sim.addFault({Fault::Late, 1, 10, 1, false, 600});
    DeviceFrames::LinkStep step;
    DeviceFrames::FrameLink link(*serial, DeviceFrames::systemLinkClock(), {}, &step);
    ASSERT_EQ(link.exchange(1, 10, {}, 300ms).status, ReplyStatus::NoReply);
    ASSERT_FALSE(step.inStep);

    const DeviceFrames::Reply clock = link.exchangeReadingPast(1, 5, {}, 3000ms);
    ASSERT_EQ(clock.status, ReplyStatus::Ok);
    EXPECT_EQ(clock.payload, (std::vector<uint8_t>{0x24, 0x05, 0x31, 0x09, 0x07, 0x05}));
    EXPECT_TRUE(step.inStep);
    EXPECT_EQ(link.exchange(1, 10, {}, 3000ms).status, ReplyStatus::Ok);
    EXPECT_EQ(sim.countRequests(1, 10), 2);  // no marker went out

    sim.addFault({Fault::BadChecksum, 1, 5, 1});
    EXPECT_EQ(link.exchangeReadingPast(1, 5, {}, 3000ms).status, ReplyStatus::BadChecksum);
    EXPECT_FALSE(step.inStep);
}

// The serial object as the link uses it, with the time limit of every bounded read written down.
class LimitRecordingPort final : public IPortwickunicateLayer
{
public:
    explicit LimitRecordingPort(Serial& serial) : m_serial(serial) {}

    void SetPortSettings(PortSettings settings) override { m_serial.SetPortSettings(std::move(settings)); }
    bool Open() override { return m_serial.Open(); }
    bool Close() override { return m_serial.Close(); }
    bool Read(IoRequest* request) override
    {
        ++unboundedReads;
        return m_serial.Read(request);
    }
    bool Write(IoRequest* request) override { return m_serial.Write(request); }
    bool Purge() override { return m_serial.Purge(); }
    void GetPortList(QStringList* ports) override { m_serial.GetPortList(ports); }
    bool SetBaudRate(int baudRate) override { return m_serial.SetBaudRate(baudRate); }
    bool ReadWithin(IoRequest* request, int milliseconds) override
    {
        limits.push_back(milliseconds);
        return m_serial.ReadWithin(request, milliseconds);
    }

    std::vector<int> limits;
    int unboundedReads = 0;

private:
    Serial& m_serial;
};

// Each reading of the injected clock moves it on by 2.5 s: the wait for a silent device's answer (3 s) starts
// at 2.5 s with a read that may take the whole time-out (the port ends it after its own second), the read
// after the reading at 5 s may take only the 0.5 s left, and the reading at 7.5 s ends the wait.
TEST_F(FrameLinkTest, EachReadForTheAnswerIsBoundedByWhatIsLeftOfTheTimeOut)
{
    sim.addFault({Fault::Silence, 1, 5});
    LimitRecordingPort port(*serial);
    testsupport::FakeLinkClock slow(2500ms);
    DeviceFrames::FrameLink link(port, slow);
    EXPECT_EQ(link.exchange(1, 5, {}, 3000ms).status, ReplyStatus::NoReply);
    EXPECT_EQ(port.limits, (std::vector<int>{3000, 500}));
    EXPECT_EQ(port.unboundedReads, 0);
    ASSERT_TRUE(sim.waitForRequests(1, 5s));  // the request went out: the wait was for its answer

    // The wait for a marker's answer is bounded the same way.
    port.limits.clear();
    DeviceFrames::LinkStep step{false, 0};
    sim.addFault({Fault::Silence, 1, 10});
    DeviceFrames::FrameLink stepped(port, slow, {}, &step);
    EXPECT_FALSE(stepped.resynchronise(3000ms));
    EXPECT_EQ(port.limits, (std::vector<int>{3000, 500}));
}

// A stop request while a sector comes in one byte after the other (about 26 s): the link lets go at once, as
// no read of a link that can be stopped waits longer than the stop-check interval, inside the reply too.
TEST_F(FrameLinkTest, AStopRequestEndsTheWaitInsideADrippingReply)
{
    sim.addFault({Fault::Drip, 4, 2, 1, false, 50});
    LimitRecordingPort port(*serial);
    std::stop_source closing;
    DeviceFrames::FrameLink link(port, DeviceFrames::systemLinkClock(), closing.get_token());
    std::jthread closer([&] {
        if (sim.waitForRequests(1, 10s))
            std::this_thread::sleep_for(500ms);  // well inside the reply
        closing.request_stop();
    });
    const uint8_t sector[2] = {0x10, 0x00};
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(link.exchange(4, 2, sector, 3000ms).status, ReplyStatus::Cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 10s);
    EXPECT_EQ(port.unboundedReads, 0);
    ASSERT_FALSE(port.limits.empty());
    for (const int limit : port.limits)
        EXPECT_LE(limit, DeviceFrames::kStopCheckInterval.count());
}

TEST_F(FrameLinkTest, ShortRequestsGoOutInOneWriteAndLongOnesByteByByteWithProgress)
{
    struct Progress final : DeviceFrames::SendProgress
    {
        void started(int length) override { range = length; }
        void byteWritten(int position) override { positions.push_back(position); }
        int range = 0;
        std::vector<int> positions;
    };
    DeviceFrames::FrameLink link(*serial, clock);
    Progress progress;
    const std::vector<uint8_t> sixteen(16, 0x0A);
    ASSERT_TRUE(link.send(2, 9, sixteen, &progress));
    EXPECT_EQ(clock.pauses(), 1);
    EXPECT_EQ(clock.paused(), 40ms);
    EXPECT_EQ(progress.range, 0);

    const std::vector<uint8_t> seventeen(17, 0x11);
    ASSERT_TRUE(link.send(2, 9, seventeen, &progress));
    EXPECT_EQ(progress.range, 17);
    ASSERT_EQ(progress.positions.size(), 24u);
    EXPECT_EQ(progress.positions.front(), -6);
    EXPECT_EQ(progress.positions.back(), 17);
    EXPECT_EQ(clock.paused(), 40ms + 24 * 41ms);

    ASSERT_TRUE(sim.waitForRequests(2, 5s));
    const std::vector<devicesim::RequestRecord> log = sim.requests();
    EXPECT_EQ(log[0].bytes, DeviceFrames::encodeFrame(2, 9, sixteen));  // 0A passes untranslated
    EXPECT_EQ(log[1].bytes, DeviceFrames::encodeFrame(2, 9, seventeen));
}

}  // namespace
