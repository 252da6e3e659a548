// quillon-devsim: a simulated therapy device on a pseudo-terminal for trying the device plug-in by hand.
// Prints the terminal's path; run the program with QUILLON_EXTRA_PORTS=<path>. Serves until it is interrupted
// (Ctrl+C, or the signals TERM and HUP), whatever its standard input, so it can run in the background or from a
// script; then prints the requests it answered.
#include "DevsimOptions.h"

#include "tests/support/devicesim/DeviceSim.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <signal.h>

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
    // The stop signals are blocked in every thread (the simulator's thread inherits the mask) and waited for here.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (const int stop : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stopSignals, stop);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    devicesim::DeviceSim sim(*state);
    if (!sim.isRunning()) {
        std::fprintf(stderr, "quillon-devsim: cannot open a pseudo-terminal\n");
        return 1;
    }
    if (silentFrom > 0)
        sim.addFault({devicesim::Fault::StopAnswering, -1, -1, silentFrom});
    std::printf("%s\n", sim.path().c_str());
    std::fflush(stdout);
    int received = 0;
    while (sigwait(&stopSignals, &received) != 0) {
    }
    for (const devicesim::RequestRecord& request : sim.requests())
        std::printf("request %u/%u, %zu payload bytes at %d baud, %s\n", request.command, request.sub,
                    request.payload.size(), request.portBaud, request.answered ? "answered" : "not answered");
    return 0;
}
