/*
 * Defines the simulated device's contents and answers. `familyA`/`familyB` build a DeviceState
 * whose image is a deterministic byte pattern with a blank patient sector. `answerRequest` maps
 * one command, sub and payload to an Answer, reading or changing that state. A request it does not
 * match, including a known command with a payload of the wrong size, yields no answer.
 */
#include "tests/support/devicesim/DeviceModel.h"

#include <algorithm>

namespace devicesim {

namespace {

DeviceState patternedDevice(uint32_t identity, uint32_t imageSize)
{
    DeviceState state;
    state.identity = identity;
    state.image.resize(imageSize);
    for (uint32_t address = 0; address < imageSize; ++address)
        state.image[address] = static_cast<uint8_t>(address * 7 + address / 512);
    // The patient sector is filled with 0xFF, which is what an empty patient record holds here.
    std::fill_n(state.image.begin() + kPatientAddress, 512, uint8_t{0xFF});
    state.deviceRecord.assign(108, 0);
    const char serial[] = "SIM0001";
    std::copy(serial, serial + sizeof serial - 1, state.deviceRecord.begin() + 8);
    state.facts = {0x20, 0x24, 0x05, 0x31, 0, 0, 0x10, 0, 0, 0, 0x08, 0, 0, 0, 0, 0x2A};
    return state;
}

}  // namespace

DeviceState familyA()
{
    return patternedDevice(kFamilyAId, kFamilyAImageSize);
}

DeviceState familyB()
{
    return patternedDevice(kFamilyBId, kFamilyBImageSize);
}

std::optional<Answer> answerRequest(DeviceState& state, uint8_t command, uint8_t sub,
                                    const std::vector<uint8_t>& payload, bool refuseBaudSwitch)
{
    Answer answer;
    if (command == 1 && payload.empty()) {
        switch (sub) {
        case 5: answer.payload.assign(state.clock.begin(), state.clock.end()); return answer;
        case 6: answer.payload = state.deviceRecord; return answer;
        case 7: answer.payload.assign(state.facts.begin(), state.facts.end()); return answer;
        case 10:
            // The identity goes out low byte first, so 0x1000002 is sent as 02 00 00 01.
            answer.payload = {static_cast<uint8_t>(state.identity), static_cast<uint8_t>(state.identity >> 8),
                              static_cast<uint8_t>(state.identity >> 16), static_cast<uint8_t>(state.identity >> 24)};
            return answer;
        default: return std::nullopt;
        }
    }
    if (command == 2 && sub == 5 && payload.size() == 6) {
        std::copy(payload.begin(), payload.end(), state.clock.begin());
        return answer;
    }
    if (command == 2 && sub == 11 && payload.size() == 1) {
        // Only rate codes 0 and 2 are accepted. A refusal or unknown code answers 1; acceptance
        // answers 0 and asks for 115200 (code 2) or 9600 (code 0), which the caller applies.
        const bool known = payload[0] == 0 || payload[0] == 2;
        if (refuseBaudSwitch || !known) {
            answer.payload = {1};
            return answer;
        }
        answer.payload = {0};
        answer.switchToBaud = payload[0] == 2 ? 115200 : 9600;
        return answer;
    }
    if (command == 4 && sub == 2 && payload.size() == 2) {
        // The payload is a low-first sector number, e.g. 01 02 reads sector 0x201 at address
        // 0x40200; a sector reaching past the image end gets no answer.
        const uint32_t address = (payload[0] | payload[1] << 8) * 512u;
        if (address + 512 > state.image.size())
            return std::nullopt;
        answer.payload.assign(state.image.begin() + address, state.image.begin() + address + 512);
        return answer;
    }
    // Only a write whose first two bytes, low first, equal kPatientAddress is accepted. The sector
    // is cleared to 0xFF first, so a short payload leaves the rest 0xFF, and data past 512 bytes
    // is dropped.
    if (command == 5 && sub == 1 && payload.size() >= 2 && (payload[0] | payload[1] << 8) == kPatientAddress) {
        const auto sector = state.image.begin() + kPatientAddress;
        std::fill_n(sector, 512, uint8_t{0xFF});
        std::copy_n(payload.begin() + 2, std::min<std::size_t>(payload.size() - 2, 512), sector);
        return answer;
    }
    return std::nullopt;
}

}  // namespace devicesim
