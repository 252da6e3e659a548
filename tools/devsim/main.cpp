// quillon-devsim: a simulated therapy device on a pseudo-terminal for trying the device plug-in by hand.
// Prints the terminal's path; run the program with QUILLON_EXTRA_PORTS=<path>. Ends on end of input
// (Ctrl-D) and prints the requests it answered.
#include "DemoDevice.h"

#include "tests/support/devicesim/DeviceSim.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: quillon-devsim [--family A|B] [--nights N] [--baud 9600|115200] [--image FILE] [--silent-from N]\n"
    "  --family       the device family (identity and memory size); A by default\n"
    "  --nights N     a device with N nights of therapy (1-300) and a registered patient to download\n"
    "  --baud         the only rate the device answers at; 9600 by default\n"
    "  --image FILE   the device memory, read from FILE (padded with 0xFF, cut to the memory size)\n"
    "  --silent-from  stop answering from the N-th request on\n";

int usageError(const char* message)
{
    std::fprintf(stderr, "quillon-devsim: %s\n%s", message, kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    devicesim::DeviceState state = devicesim::familyA();
    char family = 'A';
    int baud = 9600;
    int silentFrom = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc)
            return usageError("missing value");
        const std::string value = argv[++i];
        if (option == "--family" && (value == "A" || value == "B")) {
            family = value[0];
            state = family == 'A' ? devicesim::familyA() : devicesim::familyB();
        } else if (option == "--nights" && !value.empty() && value.size() < 4 &&
                   value.find_first_not_of("0123456789") == std::string::npos) {
            state = devsim::DemoDevice(family, std::stoi(value));
        } else if (option == "--baud" && (value == "9600" || value == "115200")) {
            baud = std::stoi(value);
        } else if (option == "--silent-from" && !value.empty() && value.find_first_not_of("0123456789") == std::string::npos &&
                   value.size() < 9) {
            silentFrom = std::stoi(value);
        } else if (option == "--image") {
            std::ifstream file(value, std::ios::binary);
            if (!file)
                return usageError("cannot read the image file");
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            bytes.resize(state.image.size(), 0xFF);
            state.image = std::move(bytes);
        } else {
            return usageError("unknown option or value");
        }
    }
    state.baud = baud;
    devicesim::DeviceSim sim(state);
    if (!sim.isRunning()) {
        std::fprintf(stderr, "quillon-devsim: cannot open a pseudo-terminal\n");
        return 1;
    }
    if (silentFrom > 0)
        sim.addFault({devicesim::Fault::StopAnswering, -1, -1, silentFrom});
    std::printf("%s\n", sim.path().c_str());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    for (const devicesim::RequestRecord& request : sim.requests())
        std::printf("request %u/%u, %zu payload bytes at %d baud, %s\n", request.command, request.sub,
                    request.payload.size(), request.portBaud, request.answered ? "answered" : "not answered");
    return 0;
}
