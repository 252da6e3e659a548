#pragma once
// The command line of quillon-devsim: its options in any order, and the device they describe.
#include "tests/support/devicesim/DeviceModel.h"

#include <optional>
#include <string>
#include <vector>

namespace devsim {

struct DevsimOptions
{
    bool help = false;
    char family = 'A';
    std::optional<int> nights;            // a demo device with that many nights
    int baud = 9600;                      // the only rate the device answers at
    std::optional<std::string> imageFile; // the memory, read from a file
    int silentFrom = 0;                   // stop answering from the n-th request on; 0 never
};

struct ParsedOptions
{
    std::optional<DevsimOptions> options;  // nothing on a bad command line
    std::string error;
};

// The options of the arguments (without the program name), each option followed by its value.
ParsedOptions ParseDevsimOptions(const std::vector<std::string>& arguments);

// The device the options describe, whatever their order: the family's device, with the demo nights when
// asked, the memory from the image file when given (padded with 0xFF, cut to the family's memory size), at
// the rate given. Nothing, with the reason, when the image file cannot be read.
std::optional<devicesim::DeviceState> MakeDevsimDevice(const DevsimOptions& options, std::string& error);

}  // namespace devsim
