/*
 * Reads quillon-devsim's arguments as option–value pairs into DevsimOptions, then builds the
 * device state they describe. Parsing stops at the first --help, missing value or bad pair, and a
 * repeated option keeps its last value.
 */
#include "DevsimOptions.h"

#include "DemoDevice.h"

#include <fstream>
#include <iterator>

namespace devsim {

namespace {

bool IsNumber(const std::string& value, std::size_t maxDigits)
{
    // The digit limit keeps std::stoi below int overflow: at most 3 digits for --nights and 8 for
    // --silent-from.
    return !value.empty() && value.size() <= maxDigits && value.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

ParsedOptions ParseDevsimOptions(const std::vector<std::string>& arguments)
{
    DevsimOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help") {
            options.help = true;
            return {options, {}};
        }
        // The value is taken before the option is checked. So a trailing unknown option reports
        // "missing value", and "--image --help" names an image file instead of asking for help.
        if (i + 1 >= arguments.size())
            return {std::nullopt, "missing value"};
        const std::string& value = arguments[++i];
        if (option == "--family" && (value == "A" || value == "B")) {
            options.family = value[0];
        } else if (option == "--nights" && IsNumber(value, 3) && std::stoi(value) >= 1 && std::stoi(value) <= 300) {
            options.nights = std::stoi(value);
        } else if (option == "--baud" && (value == "9600" || value == "115200")) {
            options.baud = std::stoi(value);
        } else if (option == "--silent-from" && IsNumber(value, 8)) {
            options.silentFrom = std::stoi(value);
        } else if (option == "--image") {
            options.imageFile = value;
        } else {
            return {std::nullopt, "unknown option or value"};
        }
    }
    return {options, {}};
}

std::optional<devicesim::DeviceState> MakeDevsimDevice(const DevsimOptions& options, std::string& error)
{
    devicesim::DeviceState state = options.nights ? DemoDevice(options.family, *options.nights)
                                   : options.family == 'A' ? devicesim::familyA()
                                                           : devicesim::familyB();
    if (options.imageFile) {
        std::ifstream file(*options.imageFile, std::ios::binary);
        if (!file) {
            error = "cannot read the image file";
            return std::nullopt;
        }
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Cutting or padding to the family's memory size keeps the image length fixed;
        // deviceRecord stays as the family or the demo built it.
        bytes.resize(state.image.size(), 0xFF);
        state.image = std::move(bytes);
    }
    state.baud = options.baud;
    return state;
}

}  // namespace devsim
