/*
 * Builds the state of a simulated device of family A or B, with past nights and a running day, all
 * dated from a fixed clock date so the dates never depend on when it runs. For each family a
 * builder gets the device and the patient, then one day per night, added oldest first with
 * pressure runs from Runs, then the running day with its detail records. The built image replaces
 * the image in the family's default state. DemoDevice clamps the night count to 1–300 and builds
 * family A for any family but 'B'.
 */
#include "DemoDevice.h"

#include "tests/support/devicesim/FamilyAImage.h"
#include "tests/support/devicesim/FamilyBImage.h"

#include <QDate>

#include <algorithm>

namespace devsim {

namespace {

constexpr uint32_t kFamilyBDeviceRecord = 0xFC00;
constexpr std::size_t kDeviceRecordBytes = 108;
const QDate kClockDate(2024, 5, 31);  // the simulator's clock

// Use in pressure runs (step, minutes) that vary from night to night, with a short break in the night.
std::vector<std::pair<uint8_t, uint8_t>> Runs(int night)
{
    // Example for night 1: first = 150 + 37 % 90 = 187 and second = 120 + 53 % 110 = 173, giving
    // {9, 187}, {0, 12}, {11, 173}. The run lengths stay at most 239 and 229, inside uint8_t.
    const auto first = static_cast<uint8_t>(150 + (night * 37) % 90);
    const auto second = static_cast<uint8_t>(120 + (night * 53) % 110);
    return {{static_cast<uint8_t>(8 + night % 4), first}, {0, 12}, {static_cast<uint8_t>(10 + night % 5), second}};
}

devicesim::DeviceState FamilyA(int nights)
{
    devicesim::FamilyAImage image;
    image.device("QD240001", 0x8A).patient("Demo Patient", 71, 4, 12);
    for (int night = nights; night >= 1; --night) {
        const QDate date = kClockDate.addDays(-night);
        devicesim::FamilyADay day;
        day.year = date.year();
        day.month = date.month();
        day.day = date.day();
        day.runs = Runs(night);
        // Only the first and third runs count as minutes, leaving out the 12-minute middle run;
        // for night 1 that is 187 + 173 = 360.
        day.minutes = static_cast<uint16_t>(day.runs[0].second + day.runs[2].second);
        day.apneas = {{1, 20, 12}, {3, 5, 15}};
        day.hypopneas = {{2, 40, 11}};
        day.snore = {{3, 100}, {5, 60}};
        day.leak = {{8, 150}, {14, 90}};
        day.eventsPerHour = static_cast<uint16_t>(night % 6);
        image.addDay(day);
    }
    devicesim::FamilyARunningDay running;
    running.year = kClockDate.year();
    running.month = kClockDate.month();
    running.day = kClockDate.day();
    running.slotTail[4] = 0xFF;
    running.stream = {1, 10, 200, 1, 12, 100, 0xFF};
    image.runningDay(running).detail(5 * 3600);
    devicesim::DeviceState state = devicesim::familyA();
    state.image = image.build();
    state.deviceRecord = image.deviceRecord();
    return state;
}

devicesim::DeviceState FamilyB(int nights)
{
    devicesim::FamilyBImage image;
    image.device("QB240001", 0x8A).patient("Demo Patient");
    for (int night = nights; night >= 1; --night) {
        const QDate date = kClockDate.addDays(-night);
        devicesim::FamilyBDay day;
        // Entries number the days from 0 in the order they are added, and each sequence is one
        // higher. For 3 nights, night 3 gets entry 0 and sequence 1, and night 1 gets entry 2 and
        // sequence 3.
        day.entry = static_cast<uint32_t>(nights - night);
        day.sequence = day.entry + 1;
        day.year = date.year();
        day.month = date.month();
        day.day = date.day();
        day.runs = Runs(night);
        day.minutes = static_cast<uint16_t>(day.runs[0].second + day.runs[2].second);
        day.apneas = {{1, 20, 12}};
        day.hypopneas = {{2, 40, 11}};
        image.addDay(day);
    }
    devicesim::FamilyBRunningDay running;
    running.year = kClockDate.year();
    running.month = kClockDate.month();
    running.day = kClockDate.day();
    // Five hours of use from 12:00 at 8 and then 9 cmH2O (steps of 0.5 cmH2O; the device counts the minutes
    // from 0), with a detail record for every second of it.
    running.stream = {1, 16, 199, 1, 18, 99, 0xFF};
    image.runningDay(running).breathingDetail(5 * 3600, 0);
    devicesim::DeviceState state = devicesim::familyB();
    state.image = image.build();
    // Family B's device record is copied out of the built image, the bytes at
    // kFamilyBDeviceRecord, instead of being taken from the builder as family A's is.
    state.deviceRecord.assign(state.image.begin() + kFamilyBDeviceRecord,
                              state.image.begin() + kFamilyBDeviceRecord + kDeviceRecordBytes);
    return state;
}

}  // namespace

devicesim::DeviceState DemoDevice(char family, int nights)
{
    nights = std::clamp(nights, 1, 300);
    return family == 'B' ? FamilyB(nights) : FamilyA(nights);
}

}  // namespace devsim
