// The frame codec: the checksum, the encoder and the incremental parser.
#include "app/data/deviceframes/DeviceFrame.h"
#include "app/data/deviceframes/FrameParser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using DeviceFrames::FrameFault;

// One table row: the command, sub-command and payload given to the encoder, and the exact bytes it
// must return.
struct EncodeCase
{
    const char* name;
    uint8_t command;
    uint8_t sub;
    Bytes payload;
    Bytes frame;
};

// The parameter list below runs this suite once for each EncodeCase.
class EncodeVectors : public testing::TestWithParam<EncodeCase>
{
};

// In every vector below the frame is laid out as 0xA8, command, a two-byte length, sub-command,
// payload, checksum, 0x16. The checksum is the low byte of the sum of every byte before it. For
// SectorRead78: 0xA8+0x04+0x02+0x00+0x02+0x78+0x00 = 0x128, so the checksum is 0x28.
TEST_P(EncodeVectors, GiveTheDevicesBytes)
{
    const EncodeCase& c = GetParam();
    EXPECT_EQ(DeviceFrames::encodeFrame(c.command, c.sub, c.payload), c.frame);
}

INSTANTIATE_TEST_SUITE_P(
    FrameCodec, EncodeVectors,
    testing::Values(EncodeCase{"ClockQuery", 1, 5, {}, {0xA8, 0x01, 0x00, 0x00, 0x05, 0xAE, 0x16}},
                    EncodeCase{"IdentityQuery", 1, 10, {}, {0xA8, 0x01, 0x00, 0x00, 0x0A, 0xB3, 0x16}},
                    EncodeCase{"SectorRead78", 4, 2, {0x78, 0x00},
                               {0xA8, 0x04, 0x02, 0x00, 0x02, 0x78, 0x00, 0x28, 0x16}},
                    EncodeCase{"BaudSwitch", 2, 11, {0x02}, {0xA8, 0x02, 0x01, 0x00, 0x0B, 0x02, 0xB8, 0x16}}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

// A 300-byte payload gives 300 + 7 = 307 bytes, and its length 0x012C is stored low byte first as
// 0x2C, 0x01.
TEST(FrameCodec, LengthIsLittleEndianAndAnOverlongPayloadCannotBeFramed)
{
    const Bytes payload(300, 0x11);
    const Bytes frame = DeviceFrames::encodeFrame(0x84, 2, payload);
    ASSERT_EQ(frame.size(), 307u);
    EXPECT_EQ(frame[2], 0x2C);
    EXPECT_EQ(frame[3], 0x01);
    // 70000 does not fit the two-byte length field, whose largest value is 65535, so the encoder
    // returns an empty frame instead.
    EXPECT_TRUE(DeviceFrames::encodeFrame(1, 1, Bytes(70000, 0)).empty());
}

// Keeps every frame and every fault seen in one pass, so a test can check both counts together.
struct ParseOutcome
{
    std::vector<DeviceFrames::Frame> frames;
    std::vector<FrameFault> faults;
};

// Pushes the stream one byte at a time. One push may return a frame, a fault or neither, and each
// is kept on its own. Here maxPayload is passed to the parser; the tests call parseAll only with
// the default.
ParseOutcome parseAll(const Bytes& stream, std::size_t maxPayload = DeviceFrames::kMaxPayload)
{
    DeviceFrames::FrameParser parser(maxPayload);
    ParseOutcome outcome;
    for (const uint8_t byte : stream) {
        DeviceFrames::ParseEvent event = parser.push(byte);
        if (event.frame)
            outcome.frames.push_back(*event.frame);
        if (event.fault)
            outcome.faults.push_back(*event.fault);
    }
    return outcome;
}

TEST(FrameCodec, ParserReadsBackEveryEncodedFrameAfterNoiseAndAcrossChunks)
{
    // Multiplying by the odd number 13 gives every byte value within 256 bytes, 0xA8 and 0x16
    // among them. The parser must read these as data and not as start or end bytes.
    Bytes payload(512);
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(i * 13);
    Bytes stream = {0x00, 0x16, 0x55};  // noise before the first start byte
    const Bytes first = DeviceFrames::encodeFrame(0x84, 2, payload);
    const Bytes second = DeviceFrames::encodeFrame(0x81, 5, Bytes{});
    stream.insert(stream.end(), first.begin(), first.end());
    stream.insert(stream.end(), second.begin(), second.end());

    // The noise bytes before the first 0xA8 are dropped without a fault, even the 0x16 among them.
    const ParseOutcome outcome = parseAll(stream);
    ASSERT_EQ(outcome.frames.size(), 2u);
    EXPECT_TRUE(outcome.faults.empty());
    EXPECT_EQ(outcome.frames[0].command, 0x84);
    EXPECT_EQ(outcome.frames[0].sub, 2);
    EXPECT_EQ(outcome.frames[0].payload, payload);
    EXPECT_EQ(outcome.frames[1].command, 0x81);
    EXPECT_TRUE(outcome.frames[1].payload.empty());

    // bytesWanted never reaches past the end of the frame being read.
    DeviceFrames::FrameParser parser;
    std::size_t at = 0;
    int frames = 0;
    while (at < first.size()) {
        // Each run of bytes is capped by bytesWanted, so a run never goes past the end of the
        // frame being read.
        const std::size_t run = std::min(parser.bytesWanted(), first.size() - at);
        for (std::size_t i = 0; i < run; ++i)
            frames += parser.push(first[at + i]).frame ? 1 : 0;
        at += run;
        // A frame may be complete only once the last run has been pushed.
        EXPECT_TRUE(at == first.size() || frames == 0);
    }
    EXPECT_EQ(frames, 1);
    // Once the frame is done, the parser waits for a single start byte again.
    EXPECT_EQ(parser.bytesWanted(), 1u);
}

struct DamageCase
{
    const char* name;
    Bytes stream;
    FrameFault fault;
};

class DamagedFrames : public testing::TestWithParam<DamageCase>
{
};

TEST_P(DamagedFrames, AreRefusedAndTheNextFrameStillReads)
{
    // Each damaged prefix is followed by a good frame, which shows the parser picks up again after
    // the fault.
    Bytes stream = GetParam().stream;
    const Bytes good = DeviceFrames::encodeFrame(0x81, 10, Bytes{2, 0, 0, 1});
    stream.insert(stream.end(), good.begin(), good.end());
    const ParseOutcome outcome = parseAll(stream);
    ASSERT_EQ(outcome.faults.size(), 1u);
    EXPECT_EQ(outcome.faults[0], GetParam().fault);
    ASSERT_EQ(outcome.frames.size(), 1u);
    EXPECT_EQ(outcome.frames[0].payload, (Bytes{2, 0, 0, 1}));
}

// Checked by hand: 0xA8+0x81+0x05 = 0x12E, so 0x2E is the right checksum. BadChecksum carries 0x2F
// instead. BadEnd carries 0x2E but ends with 0x17. A length of 0xFFFF or 0x0401 (1025) is refused
// as TooLong as soon as both length bytes have come in.
INSTANTIATE_TEST_SUITE_P(
    FrameCodec, DamagedFrames,
    testing::Values(DamageCase{"BadChecksum", {0xA8, 0x81, 0x00, 0x00, 0x05, 0x2F, 0x16}, FrameFault::BadChecksum},
                    DamageCase{"BadEnd", {0xA8, 0x81, 0x00, 0x00, 0x05, 0x2E, 0x17}, FrameFault::BadEnd},
                    DamageCase{"LengthFFFF", {0xA8, 0x84, 0xFF, 0xFF}, FrameFault::TooLong},
                    DamageCase{"Length1025", {0xA8, 0x84, 0x01, 0x04}, FrameFault::TooLong}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(FrameCodec, PayloadOfExactlyTheLimitIsAccepted)
{
    // A payload of 1024 bytes, all equal to the start byte, is exactly at the limit and is still
    // taken. Length1025, one byte more, is refused.
    const ParseOutcome outcome = parseAll(DeviceFrames::encodeFrame(0x84, 2, Bytes(1024, 0xA8)));
    ASSERT_EQ(outcome.frames.size(), 1u);
    EXPECT_EQ(outcome.frames[0].payload.size(), 1024u);
}

}  // namespace
