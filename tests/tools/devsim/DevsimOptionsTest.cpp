// The command line of quillon-devsim: options in any order describe the same device.
#include "DemoDevice.h"
#include "DevsimOptions.h"

#include "tests/support/devicesim/DeviceModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

devicesim::DeviceState DeviceOf(const std::vector<std::string>& arguments)
{
    const devsim::ParsedOptions parsed = devsim::ParseDevsimOptions(arguments);
    EXPECT_TRUE(parsed.options) << parsed.error;
    std::string error;
    const auto state = parsed.options ? devsim::MakeDevsimDevice(*parsed.options, error) : std::nullopt;
    EXPECT_TRUE(state) << error;
    return state.value_or(devicesim::DeviceState{});
}

TEST(DevsimOptions, GiveTheSameDeviceInAnyOrder)
{
    const devicesim::DeviceState expected = devsim::DemoDevice('B', 30);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--nights", "30", "--family", "B"},
          std::vector<std::string>{"--family", "B", "--nights", "30"},
          std::vector<std::string>{"--baud", "115200", "--nights", "30", "--family", "B"}}) {
        SCOPED_TRACE(arguments.front());
        const devicesim::DeviceState state = DeviceOf(arguments);
        EXPECT_EQ(state.identity, devicesim::kFamilyBId);
        EXPECT_EQ(state.image, expected.image);
        EXPECT_EQ(state.deviceRecord, expected.deviceRecord);
    }
    EXPECT_EQ(DeviceOf({"--baud", "115200", "--family", "B"}).baud, 115200);
    EXPECT_EQ(DeviceOf({"--family", "B"}).image.size(), devicesim::kFamilyBImageSize);
    EXPECT_EQ(DeviceOf({"--nights", "3"}).identity, devicesim::kFamilyAId);
}

TEST(DevsimOptions, RefuseWhatTheyDoNotKnow)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--family", "C"}, std::vector<std::string>{"--nights", "0"},
          std::vector<std::string>{"--nights", "301"}, std::vector<std::string>{"--nights"},
          std::vector<std::string>{"--baud", "300"}, std::vector<std::string>{"--colour", "red"}})
        EXPECT_FALSE(devsim::ParseDevsimOptions(arguments).options) << arguments.front();
    std::string error;
    devsim::DevsimOptions missingImage;
    missingImage.imageFile = "/nonexistent/image.bin";
    EXPECT_FALSE(devsim::MakeDevsimDevice(missingImage, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
