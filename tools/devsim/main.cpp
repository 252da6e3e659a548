// quillon-devsim: a simulated therapy device on a pseudo-terminal for trying the device plug-in by hand.
// Prints the terminal's path; run the program with QUILLON_EXTRA_PORTS=<path>. Ends on end of input
// (Ctrl-D) and prints the requests it answered.
#include "DevsimOptions.h"

#include "tests/support/devicesim/DeviceSim.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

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
    const devsim::ParsedOptions parsed = devsim::ParseDevsimOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options)
        return usageError(parsed.error.c_str());
    if (parsed.options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::string error;
    const std::optional<devicesim::DeviceState> state = devsim::MakeDevsimDevice(*parsed.options, error);
    if (!state)
        return usageError(error.c_str());
    const int silentFrom = parsed.options->silentFrom;
    devicesim::DeviceSim sim(*state);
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
