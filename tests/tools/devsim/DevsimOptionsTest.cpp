// The command line of quillon-devsim: options in any order describe the same device.
#include "DemoDevice.h"
#include "DevsimOptions.h"

#include "tests/support/devicesim/DeviceModel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Parses the arguments, then builds the device from the parsed options, recording a test failure
// with the parser's or the builder's message at whichever step fails. On failure it returns a
// default DeviceState, so the caller's checks fail instead of the test stopping on an empty
// optional.
devicesim::DeviceState DeviceOf(const std::vector<std::string>& arguments)
{
    const devsim::ParsedOptions parsed = devsim::ParseDevsimOptions(arguments);
    EXPECT_TRUE(parsed.options) << parsed.error;
    std::string error;
    // The device is built only when parsing gave options; otherwise state stays empty and error
    // stays empty.
    const auto state = parsed.options ? devsim::MakeDevsimDevice(*parsed.options, error) : std::nullopt;
    EXPECT_TRUE(state) << error;
    return state.value_or(devicesim::DeviceState{});
}

TEST(DevsimOptions, GiveTheSameDeviceInAnyOrder)
{
    // The reference is the demo device built directly for family 'B' with 30 nights. Every
    // ordering below must reproduce its image and device record exactly, with or without a --baud
    // option.
    const devicesim::DeviceState expected = devsim::DemoDevice('B', 30);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--nights", "30", "--family", "B"},
          std::vector<std::string>{"--family", "B", "--nights", "30"},
          std::vector<std::string>{"--baud", "115200", "--nights", "30", "--family", "B"}}) {
        // The first argument tells the orderings apart in a failure message.
        SCOPED_TRACE(arguments.front());
        const devicesim::DeviceState state = DeviceOf(arguments);
        EXPECT_EQ(state.identity, devicesim::kFamilyBId);
        EXPECT_EQ(state.image, expected.image);
        EXPECT_EQ(state.deviceRecord, expected.deviceRecord);
    }
    // Options one at a time: a given baud is kept, family B alone gives an image of the family B
    // size, and --nights alone gives the family A identity, so family A is what is built when
    // --family is absent.
    EXPECT_EQ(DeviceOf({"--baud", "115200", "--family", "B"}).baud, 115200);
    EXPECT_EQ(DeviceOf({"--family", "B"}).image.size(), devicesim::kFamilyBImageSize);
    EXPECT_EQ(DeviceOf({"--nights", "3"}).identity, devicesim::kFamilyAId);
}

TEST(DevsimOptions, RefuseWhatTheyDoNotKnow)
{
    // All of these must fail at parsing: an unknown family, nights of 0 or 301 (while 3 and 30
    // pass), --nights with no value, a baud of 300, and an unknown option.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--family", "C"}, std::vector<std::string>{"--nights", "0"},
          std::vector<std::string>{"--nights", "301"}, std::vector<std::string>{"--nights"},
          std::vector<std::string>{"--baud", "300"}, std::vector<std::string>{"--colour", "red"}})
        EXPECT_FALSE(devsim::ParseDevsimOptions(arguments).options) << arguments.front();
    std::string error;
    // Options that parse can still fail when the device is built: an image file that cannot be
    // read gives no device and a non-empty error.
    devsim::DevsimOptions missingImage;
    missingImage.imageFile = "/nonexistent/image.bin";
    EXPECT_FALSE(devsim::MakeDevsimDevice(missingImage, error));
    EXPECT_FALSE(error.empty());
}

// Each night of the second family's demo device states the minutes of use its pressure runs give (a night's
// index entry: used mark at byte 4, minutes at bytes 10-11; its day block: five counts, then the runs).
TEST(DevsimDemoDevice, SecondFamilyNightsStateTheirOwnMinutesOfUse)
{
    const devicesim::DeviceState device = devsim::DemoDevice('B', 30);
    // Reads a little-endian 16-bit value. The shift binds tighter than |, so the second byte
    // becomes the high byte.
    const auto le16 = [&](uint32_t at) { return device.image[at] | device.image[at + 1] << 8; };
    std::set<int> usages;
    int nights = 0;
    for (uint32_t entry = 0; entry < 512; ++entry) {
        const uint32_t index = 0x12000 + entry * 32;
        if (device.image[index + 4] != 0x3D)
            continue;
        ++nights;
        const uint32_t block = 0x110000 + entry * 2048;
        // The first 16-bit value of the day block is the number of runs. Runs are byte pairs from
        // offset 20, and a pair whose first byte is zero adds no minutes of use.
        const int runs = le16(block);
        int used = 0;
        for (int run = 0; run < runs; ++run)
            if (device.image[block + 20 + run * 2] != 0)
                used += device.image[block + 20 + run * 2 + 1];
        EXPECT_EQ(le16(index + 10), used) << "entry " << entry;
        usages.insert(used);
    }
    // Exactly the 30 requested nights must carry the used mark.
    EXPECT_EQ(nights, 30);
    EXPECT_GT(usages.size(), 1u);  // the nights differ
}

}  // namespace
