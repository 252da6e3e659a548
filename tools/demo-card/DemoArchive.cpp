/*
 * Builds the demo archive from one seeded Mersenne Twister. It writes a stored day for each date
 * up to the last day, then a running day for the following date with its event stream and one
 * detail record per second of its therapy. Each stored day's pressure runs come from NightRuns,
 * and Therapy finds the span of nonzero-step minutes in them. That span bounds where the leak and
 * snore levels and the apnea and hypopnea events fall, while Summarise derives the day's pressures
 * and usage from the same runs. All values come from the one generator in a fixed order, so
 * reordering any call changes the file produced for a seed.
 */
#include "tools/demo-card/DemoArchive.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace demo {

// The archive's helpers have names of their own, apart from the card set's in the same batch of sources.
namespace archivedays {

namespace {

using Random = std::mt19937;
using Runs = std::vector<std::pair<uint8_t, uint8_t>>;

constexpr int kBedtimeMinute = 600;  // 22:00 counted from 12:00
constexpr uint8_t kLowestStep = 10;  // half units
constexpr uint8_t kHighestStep = 30;

// Both bounds are inclusive.
int Between(Random& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

// Splits a pause into zero-step runs of at most 240 minutes. For example, 600 minutes becomes runs
// of 240, 240 and 120, and zero minutes adds no run.
void AddPause(Runs& runs, int minutes)
{
    while (minutes > 0) {
        const int piece = std::min(minutes, 240);
        runs.emplace_back(0, static_cast<uint8_t>(piece));
        minutes -= piece;
    }
}

// A night's therapy from bedtime: runs of a few minutes whose step walks between the limits.
Runs NightRuns(Random& random, int minutes, uint8_t& startStep)
{
    Runs runs;
    // The opening pause lasts 540 to 660 minutes, so therapy starts between 21:00 and 23:00
    // counted from noon.
    AddPause(runs, kBedtimeMinute + Between(random, -60, 60));
    int step = Between(random, kLowestStep, 16);
    startStep = static_cast<uint8_t>(step);
    for (int left = minutes; left > 0;) {
        // The last piece is trimmed to what is left, so the nonzero-step minutes add up to exactly
        // `minutes`. After each run the step moves by -2 to +3 and is clamped to 10..30. startStep
        // is the first run's step.
        const int piece = std::min(left, Between(random, 5, 40));
        runs.emplace_back(static_cast<uint8_t>(step), static_cast<uint8_t>(piece));
        left -= piece;
        step = std::clamp(step + Between(random, -2, 3), int{kLowestStep}, int{kHighestStep});
    }
    return runs;
}

struct TherapySpan
{
    int start = 0;
    int minutes = 0;
};

// The span starts at the minute from noon where the first nonzero-step run begins, and counts only
// nonzero-step minutes. For NightRuns output that is one unbroken stretch after the opening pause.
TherapySpan Therapy(const Runs& runs)
{
    TherapySpan span;
    int minute = 0;
    for (const auto& [step, minutes] : runs) {
        if (step > 0 && span.minutes == 0)
            span.start = minute;
        if (step > 0)
            span.minutes += minutes;
        minute += minutes;
    }
    return span;
}

std::vector<archivegen::Level> Levels(Random& random, const TherapySpan& span, int highest)
{
    std::vector<archivegen::Level> levels;
    // One level per 30 minutes of therapy, with a shorter last one. A 95-minute span gives levels
    // of 30, 30, 30 and 5 minutes at span.start, +30, +60 and +90.
    for (int minute = 0; minute < span.minutes; minute += 30) {
        const int minutes = std::min(30, span.minutes - minute);
        levels.push_back(archivegen::level(static_cast<uint16_t>(span.start + minute),
                                           static_cast<uint8_t>(Between(random, 0, highest)),
                                           static_cast<uint8_t>(minutes)));
    }
    return levels;
}

std::vector<archivegen::Event> Events(Random& random, const TherapySpan& span, int most)
{
    std::vector<archivegen::Event> events;
    const int count = Between(random, 0, most);
    for (int i = 0; i < count; ++i) {
        // Event minutes are drawn inside the span. The std::max keeps the range valid when the
        // span is empty. An event stores hours and minutes counted from noon, plus a value of 10
        // to 40, and the list is sorted with Event's own ordering.
        const int minute = span.start + Between(random, 0, std::max(0, span.minutes - 1));
        events.push_back({static_cast<uint8_t>(minute / 60), static_cast<uint8_t>(minute % 60),
                          static_cast<uint8_t>(Between(random, 10, 40))});
    }
    std::sort(events.begin(), events.end());
    return events;
}

// The day's summary values from its runs: start, mean and 95th-percentile pressure.
void Summarise(archivegen::Day& day, const Runs& runs, uint8_t startStep)
{
    // Indexed by step. NightRuns never yields a step above kHighestStep, so 31 slots are enough.
    std::vector<int> minutesAt(kHighestStep + 1, 0);
    int total = 0;
    int weighted = 0;
    for (const auto& [step, minutes] : runs) {
        if (step == 0)
            continue;
        minutesAt[step] += minutes;
        total += minutes;
        weighted += step * minutes;
    }
    day.startPressure = startStep;
    // The mean is rounded to the nearest step: 1250 weighted over 100 minutes gives (1250 + 50) /
    // 100 = 12. std::max avoids division by zero when there is no therapy.
    day.meanPressure = static_cast<uint8_t>((weighted + total / 2) / std::max(total, 1));
    int running = 0;
    for (int step = 0; step <= kHighestStep; ++step) {
        running += minutesAt[static_cast<size_t>(step)];
        // Takes the lowest step at which the cumulative minutes reach 95% of the total. With 100
        // minutes, that is the first step where running reaches 95. With no therapy, step 0
        // qualifies at once.
        if (running * 100 >= total * 95) {
            day.p95Pressure = static_cast<uint8_t>(step);
            break;
        }
    }
    day.usage = static_cast<uint16_t>(total);
}

archivegen::Day StoredDay(Random& random, const QDate& date)
{
    archivegen::Day day;
    day.year = date.year();
    day.month = date.month();
    day.day = date.day();
    uint8_t startStep = 0;
    // A stored night has 200 to 540 minutes of therapy.
    const Runs runs = NightRuns(random, Between(random, 200, 540), startStep);
    const TherapySpan span = Therapy(runs);
    Summarise(day, runs, startStep);
    day.snoreIndex = static_cast<uint16_t>(Between(random, 0, 80));
    day.runs(runs)
        .snore(Levels(random, span, 40))
        .leak(Levels(random, span, 35))
        .apneas(Events(random, span, 12))
        .hypopneas(Events(random, span, 18));
    return day;
}

// One record a second: a breathing flow curve around 1000 and a snore level.
std::vector<archivegen::Detail> DetailRecords(Random& random, int seconds)
{
    std::vector<archivegen::Detail> records;
    records.reserve(static_cast<size_t>(seconds));
    const double breathSeconds = 4.0;
    for (int second = 0; second < seconds; ++second) {
        archivegen::Detail record{};
        for (int sample = 0; sample < 10; ++sample) {
            // Ten flow samples per second of a sine with a 4-second period, swinging 300 around
            // 1000 (t = 1.0 gives 1300). Each sample is stored little-endian in bytes 0 to 19.
            // Bytes 20 to 24 then get five values of 0 to 12.
            const double t = second + sample / 10.0;
            const auto flow = static_cast<uint16_t>(1000 + 300 * std::sin(2 * std::numbers::pi * t / breathSeconds));
            record[static_cast<size_t>(sample) * 2] = static_cast<uint8_t>(flow & 0xFF);
            record[static_cast<size_t>(sample) * 2 + 1] = static_cast<uint8_t>(flow >> 8);
        }
        for (size_t sample = 0; sample < 5; ++sample)
            record[20 + sample] = static_cast<uint8_t>(Between(random, 0, 12));
        records.push_back(record);
    }
    return records;
}

// The day the device is still recording: its record not yet summarised, its event stream so far.
archivegen::RunningDay RunningDayOf(Random& random, const QDate& date, int therapyMinutes)
{
    auto running = archivegen::RunningDay::unsummarised(date.year(), date.month(), date.day());
    uint8_t startStep = 0;
    const Runs runs = NightRuns(random, therapyMinutes, startStep);
    for (const auto& [step, minutes] : runs)
        running.stream.pressure(step, minutes);
    // One leak, snore and count entry per full 30 minutes: 150 minutes gives five, and a remainder
    // below 30 gets none.
    for (int half = 0; half < therapyMinutes / 30; ++half) {
        running.stream.leak(static_cast<uint8_t>(Between(random, 0, 35)), 30);
        running.stream.snore(static_cast<uint8_t>(Between(random, 0, 40)), 30);
        running.stream.count(static_cast<uint16_t>(Between(random, 0, 20)));
    }
    const TherapySpan span = Therapy(runs);
    for (const archivegen::Event& apnea : Events(random, span, 6))
        running.stream.apnea(apnea[0], apnea[1], apnea[2]);
    for (const archivegen::Event& hypopnea : Events(random, span, 8))
        running.stream.hypopnea(hypopnea[0], hypopnea[1], hypopnea[2]);
    return running;
}

}  // namespace

}  // namespace archivedays

archivegen::ArchiveFile DemoArchive(const DemoArchiveOptions& options)
{
    archivedays::Random random(options.seed);
    archivegen::ArchiveFile file;
    file.patientName = std::string("Demo Patient");
    file.device = archivegen::Device{0x20, 0x0102, "DEMO-0001"};
    // Days are written oldest first: with 91 days, the first is lastDay minus 90 and the last is
    // lastDay.
    for (int back = options.days - 1; back >= 0; --back)
        file.days.push_back(archivedays::StoredDay(random, options.lastDay.addDays(-back)));
    const QDate last = options.lastDay;
    // Packs year, month and day into one word: 2012-06-30 becomes 0x07DC061E.
    file.lastDay = static_cast<uint32_t>(last.year()) << 16 | static_cast<uint32_t>(last.month()) << 8 |
                   static_cast<uint32_t>(last.day());

    const QDate today = last.addDays(1);
    file.runningDay = archivedays::RunningDayOf(random, today, options.runningDayMinutes);
    file.detail = archivegen::DetailBlock{archivegen::packedDate(today.year(), today.month(), today.day()),
                                          std::nullopt,
                                          archivedays::DetailRecords(random, options.runningDayMinutes * 60)};
    return file;
}

}  // namespace demo
