/*
 * Builds a demo card set from one seeded generator: a user file with patient, device, settings and
 * one day record per night, plus an index of sessions and a detail file. For each night,
 * DemoCardSet draws whether it is skipped or brief and plans its pressure runs with PlanNight.
 * Everything else is derived from that plan: summary fields through DayRecord and PressureFigures,
 * event blocks at minutes taken from TherapyMinutes, and leak and snore series over the use
 * window. For the most recent nights it also writes one detail record per second of mask-on time,
 * bracketed by an index session. DemoSingleNight builds one fixed-date night the same way, with
 * fixed oximetry. Every value comes from the one generator in a fixed order of calls, so a seed
 * fixes the whole set.
 */
#include "tools/demo-card/DemoCardSet.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "platform/bytes/ByteFields.h"
#include "tests/support/cardgen_dayblocks.h"

namespace demo {

namespace {

using cardgen::DayBlockData;
using cardgen::Moment;
using Random = std::mt19937;

constexpr uint8_t kAutoMode = 1;
constexpr uint8_t kMinPressure = 10;  // half units: 5 cmH2O
constexpr uint8_t kMaxPressure = 30;  // 15 cmH2O
// Flow samples written into each one-second detail record.
constexpr int kSamplesPerRecord = 25;
// PressureBlock stores a run's minutes in one byte, so AddRun keeps runs to this length.
constexpr int kMaxRunMinutes = 255;

int Between(Random& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

bool Chance(Random& random, double probability)
{
    return std::bernoulli_distribution(probability)(random);
}

// A run of the pressure block: pressure in half units (0 = mask off) for a number of minutes.
struct Run
{
    uint8_t pressure;
    int minutes;
};

// One night: when it starts (minute of the therapy day, 0 = 12:00) and its runs from minute 0 on.
struct Night
{
    int startMinute = 0;
    std::vector<Run> runs;

    // Counts only runs with nonzero pressure, so the leading mask-off run and any pause are left
    // out.
    int therapyMinutes() const
    {
        int total = 0;
        for (const Run& run : runs)
            total += run.pressure != 0 ? run.minutes : 0;
        return total;
    }
    // Whether the mask is on at a minute of the therapy day.
    bool onAt(int minute) const
    {
        // Walks the runs, adding up their lengths. A minute at or past the end of the last run
        // gives false.
        int start = 0;
        for (const Run& run : runs) {
            if (minute < start + run.minutes)
                return run.pressure != 0;
            start += run.minutes;
        }
        return false;
    }
};

void AddRun(std::vector<Run>& runs, uint8_t pressure, int minutes)
{
    // A run holds at most 255 minutes: longer ones become several runs of the same pressure.
    while (minutes > 0) {
        const int piece = std::min(minutes, kMaxRunMinutes);
        runs.push_back({pressure, piece});
        minutes -= piece;
    }
}

// The auto-titrating pressure of a night: a random walk between the limits, in steps of a few minutes, with
// an optional pause (mask off) somewhere in the middle.
Night PlanNight(Random& random, int startMinute, int useMinutes, bool pause)
{
    Night night;
    night.startMinute = startMinute;
    // The night opens with a mask-off run from minute 0 to startMinute, so run positions are
    // therapy-day minutes. A start of 660 becomes runs of 255, 255 and 150.
    AddRun(night.runs, 0, startMinute);
    // The pause falls in the middle half of the use time, and -1 means none. It is inserted before
    // the segment containing pauseAt, so it adds mask-off minutes without taking any from
    // useMinutes.
    const int pauseAt = pause ? Between(random, useMinutes / 4, useMinutes * 3 / 4) : -1;
    // The pressure starts at 12 to 18 half units. It moves by -3 to +4 before every segment,
    // including the first, and is clamped to the limits.
    int pressure = Between(random, kMinPressure + 2, kMinPressure + 8);
    for (int done = 0; done < useMinutes;) {
        // The last segment is trimmed, so the pressured minutes add up to exactly useMinutes.
        const int length = std::min(Between(random, 4, 30), useMinutes - done);
        if (pauseAt >= done && pauseAt < done + length)
            AddRun(night.runs, 0, Between(random, 5, 25));
        pressure = std::clamp(pressure + Between(random, -3, 4), int{kMinPressure}, int{kMaxPressure});
        AddRun(night.runs, static_cast<uint8_t>(pressure), length);
        done += length;
    }
    return night;
}

// The minutes of the therapy day that the mask is on, in order.
std::vector<int> TherapyMinutes(const Night& night)
{
    // Runs (0, 2) then (12, 3) give minutes 2, 3 and 4.
    std::vector<int> minutes;
    int start = 0;
    for (const Run& run : night.runs) {
        for (int m = 0; run.pressure != 0 && m < run.minutes; ++m)
            minutes.push_back(start + m);
        start += run.minutes;
    }
    return minutes;
}

DayBlockData PressureBlock(const Night& night)
{
    // Each item is two bytes, the pressure and the run's minutes. AddRun's cap keeps the minutes
    // within a byte.
    DayBlockData block = cardgen::rawBlock(0x81, 2);
    for (const Run& run : night.runs)
        block.items.insert(block.items.end(), {run.pressure, static_cast<uint8_t>(run.minutes)});
    return block;
}

DayBlockData EventBlock(Random& random, uint8_t tag, int count, const std::vector<int>& therapy)
{
    std::vector<int> minutes;
    // Minutes are drawn with replacement from the mask-on minutes, so events fall only during
    // therapy and may share a minute. An empty therapy list gives an empty block. Each item is
    // hour, minute and a value of 10 to 45.
    for (int i = 0; i < count && !therapy.empty(); ++i)
        minutes.push_back(therapy[static_cast<size_t>(Between(random, 0, static_cast<int>(therapy.size()) - 1))]);
    std::sort(minutes.begin(), minutes.end());
    DayBlockData block = cardgen::rawBlock(tag, 3);
    for (const int minute : minutes)
        block.items.insert(block.items.end(), {static_cast<uint8_t>(minute / 60), static_cast<uint8_t>(minute % 60),
                                               static_cast<uint8_t>(Between(random, 10, 45))});
    return block;
}

// A series block (leak or snore) of entries that follow each other over the night's therapy, each a few
// minutes long; `value` gives an entry's value.
template <typename Value>
DayBlockData SeriesBlock(Random& random, uint8_t tag, const Night& night, int useMinutes, Value value)
{
    std::vector<cardgen::SeriesItem> items;
    // Entries tile the window from startMinute over useMinutes. A negative value from `value`
    // drops the entry, but its minutes still pass, leaving a gap in the series.
    const int end = night.startMinute + useMinutes;
    for (int start = night.startMinute; start < end;) {
        const int length = std::min(Between(random, 5, 30), end - start);
        const int shown = value(random);
        if (shown >= 0)
            items.push_back({static_cast<uint16_t>(start), static_cast<uint8_t>(shown), static_cast<uint8_t>(length)});
        start += length;
    }
    return cardgen::series(tag, items);
}

// The 95th percentile and the mean of a night's pressures, by minutes.
std::pair<uint8_t, uint8_t> PressureFigures(const Night& night)
{
    std::vector<uint8_t> perMinute;
    uint64_t sum = 0;
    for (const Run& run : night.runs) {
        for (int m = 0; run.pressure != 0 && m < run.minutes; ++m) {
            perMinute.push_back(run.pressure);
            sum += run.pressure;
        }
    }
    if (perMinute.empty())
        return {0xFF, 0xFF};
    std::sort(perMinute.begin(), perMinute.end());
    // The 95th percentile is at index size * 95 / 100, capped to the last index: 200 minutes gives
    // index 190. A night with no mask-on minute returns 0xFF for both values.
    const uint8_t p95 = perMinute[std::min(perMinute.size() - 1, perMinute.size() * 95 / 100)];
    // The mean is rounded to the nearest half unit.
    return {p95, static_cast<uint8_t>((sum + perMinute.size() / 2) / perMinute.size())};
}

struct Oximetry
{
    int meanSpO2 = 0;
    int minSpO2 = 0;
    int meanPulse = 0;
    int respRate = 0;
    int tidalVolume = 0;
};

cardgen::DayData DayRecord(const Moment& date, const Night& night, int useMinutes, const Oximetry& oximetry,
                           int desaturationTenths)
{
    cardgen::DayData day;
    day.year = date.year;
    day.month = date.month;
    day.day = date.day;
    day.longForm = true;
    day.minutes(static_cast<uint16_t>(useMinutes));
    platform::ByteWriter fields(day.fields);
    const auto [p95, mean] = PressureFigures(night);
    const auto first = std::find_if(night.runs.begin(), night.runs.end(), [](const Run& run) { return run.pressure != 0; });
    // The first pressured run's pressure, or 0xFF when the mask was never on, the same marker as
    // PressureFigures' empty case.
    fields.u8(5, first != night.runs.end() ? first->pressure : 0xFF);
    fields.u8(6, mean);
    fields.u8(7, p95);
    fields.u8(12, static_cast<uint8_t>(oximetry.meanPulse));
    fields.u8(13, 0xFF);  // no pressure support: a single-pressure device
    fields.u8(14, static_cast<uint8_t>(oximetry.minSpO2));
    fields.u8(15, static_cast<uint8_t>(oximetry.meanSpO2));
    fields.le16(16, static_cast<uint16_t>(desaturationTenths));
    fields.le16(18, 0);
    fields.le16(26, static_cast<uint16_t>(useMinutes));
    // Fields 32 to 43 come in pairs derived from the rate and volume, with one of each pair raised
    // by 6 or 250. With volume 480 and rate 14, field 42 is 67 and field 40 is 730 * 20 / 100 =
    // 146.
    fields.u8(32, static_cast<uint8_t>(oximetry.respRate + 6));
    fields.u8(33, static_cast<uint8_t>(oximetry.respRate));
    fields.u8(34, 40);
    fields.u8(35, 60);
    fields.le16(36, static_cast<uint16_t>(oximetry.tidalVolume + 250));
    fields.le16(38, static_cast<uint16_t>(oximetry.tidalVolume));
    fields.le16(40, static_cast<uint16_t>((oximetry.tidalVolume + 250) * (oximetry.respRate + 6) / 100));
    fields.le16(42, static_cast<uint16_t>(oximetry.tidalVolume * oximetry.respRate / 100));
    return day;
}

// One detail record a second while the mask is on: a breathing flow wave, and slowly wandering SpO2, pulse,
// tidal volume and respiratory rate with an occasional desaturation.
void AddDetailRecords(Random& random, cardgen::DetailFileWriter& detail, uint16_t sessionId, const Moment& noon,
                      const Night& night, const Oximetry& oximetry)
{
    // The phase carries across records and minutes, so the flow wave stays continuous between
    // seconds.
    double phase = 0;
    int desaturationLeft = 0;
    int pulse = oximetry.meanPulse;
    int tidalVolume = oximetry.tidalVolume;
    int respRate = oximetry.respRate;
    for (const int minute : TherapyMinutes(night)) {
        // On every mask-on minute that is a multiple of 5, pulse, tidal volume and rate take a
        // bounded random step.
        if (minute % 5 == 0) {
            pulse = std::clamp(pulse + Between(random, -2, 2), oximetry.meanPulse - 10, oximetry.meanPulse + 10);
            tidalVolume = std::clamp(tidalVolume + Between(random, -20, 20), 300, 700);
            respRate = std::clamp(respRate + Between(random, -1, 1), 10, 22);
        }
        for (int second = 0; second < 60; ++second) {
            // A desaturation starts with chance 1/900 per second and lasts 20 to 60 seconds.
            // During it, SpO2 is 4 to 6 below the mean and the pulse written is 6 higher.
            if (desaturationLeft == 0 && Chance(random, 1.0 / 900))
                desaturationLeft = Between(random, 20, 60);
            const int spo2 = desaturationLeft > 0 ? oximetry.meanSpO2 - 4 - (desaturationLeft % 3)
                                                  : oximetry.meanSpO2 + Between(random, -1, 1);
            desaturationLeft = std::max(desaturationLeft - 1, 0);

            cardgen::DetailRecord record;
            record.sessionId = sessionId;
            // The time is noon plus the minute and second, since minutes count from noon.
            record.time = noon.plusSeconds(int64_t{minute} * 60 + second);
            // At 15 breaths a minute this is 0.01 cycle per sample, so a breath spans 100 samples,
            // or 4 seconds.
            const double breathsPerSample = respRate / 60.0 / kSamplesPerRecord;
            for (int k = 0; k < kSamplesPerRecord; ++k) {
                phase += 2 * std::numbers::pi * breathsPerSample;
                const double flow = std::sin(phase) * (tidalVolume * 0.9) + Between(random, -15, 15);
                // Going through int16 keeps the two's complement bits of a negative flow in the
                // 16-bit channel.
                record.channel16(108 + 2 * static_cast<size_t>(k), static_cast<uint16_t>(static_cast<int16_t>(flow)));
            }
            record.channel16(198, static_cast<uint16_t>(tidalVolume));
            record.channel16(202, static_cast<uint16_t>(tidalVolume * respRate / 100));
            record.channel16(204, static_cast<uint16_t>(spo2));
            record.channel16(206, static_cast<uint16_t>(pulse + (desaturationLeft > 0 ? 6 : 0)));
            record.channel16(208, static_cast<uint16_t>(respRate));
            detail.add(record);
        }
    }
}

// Writes the same pressure limits and mode bytes as EmptyCardSet's settings.
cardgen::IndexSession Session(uint16_t id, const Moment& start)
{
    cardgen::IndexSession session;
    session.id = id;
    session.start = start;
    session.settings[1] = kMinPressure;
    session.settings[12] = kMaxPressure;
    // The mode goes in the upper four bits of the byte.
    session.settings[13] = kAutoMode << 4;
    return session;
}

// The index and detail files are created empty, so later code can dereference them and append.
cardgen::CardSet EmptyCardSet()
{
    cardgen::CardSet set;
    cardgen::PatientFields patient;
    patient.name = "Demo Patient";
    patient.sex = 'F';
    patient.birthYear = 64;
    patient.birthMonth = 5;
    patient.birthDay = 17;
    patient.height = "168";
    patient.weight = "71";
    patient.phone = "555 0134";
    patient.address = "12 Harbour Lane, Portsmouth";
    patient.note = "Demo data written by quillon-demo-card";
    set.user.patient(patient);

    cardgen::DeviceFields device;
    device.text = "QDEMO";
    device.serial = "0812D0042";
    device.type = 0x80;           // a device with the full set of day values
    device.modelWord = 2 << 12;   // auto-titrating family
    set.user.device(device);

    std::array<uint8_t, 64> settings{};
    settings[1] = kMinPressure;
    settings[12] = kMaxPressure;
    settings[13] = kAutoMode << 4;
    set.user.settings(settings);
    set.index.emplace();
    set.detail.emplace();
    return set;
}

Moment Noon(const Moment& date)
{
    return Moment{date.year, date.month, date.day, 12, 0, 0};
}

}  // namespace

cardgen::CardSet DemoCardSet(const DemoOptions& options)
{
    Random random(options.seed);
    cardgen::CardSet set = EmptyCardSet();
    // Nights are placed back from the last noon in steps of 86400 seconds. Night 0 is the oldest,
    // and the last night has daysBefore 0.
    const Moment lastNoon = Noon(options.lastNight);
    for (int night = 0; night < options.nights; ++night) {
        const int daysBefore = options.nights - 1 - night;
        const Moment noon = lastNoon.plusSeconds(-int64_t{daysBefore} * 86400);
        // Most nights are used, some only briefly, a few not at all.
        const bool skipped = Chance(random, 0.06);
        const bool brief = !skipped && Chance(random, 0.12);
        // A skipped night has 0 minutes, a brief one 45 to 230, and any other 300 to 540.
        const int useMinutes = skipped ? 0 : brief ? Between(random, 45, 230) : Between(random, 300, 540);
        const int startMinute = Between(random, 570, 750);  // 21:30 to 00:30
        // A skipped night gets an empty plan with no therapy. A used night has a pause with chance
        // 0.3.
        const Night plan = skipped ? Night{} : PlanNight(random, startMinute, useMinutes, Chance(random, 0.3));
        const int therapy = plan.therapyMinutes();

        // The values are drawn in member order: mean SpO2 93 to 97, min SpO2 left 0, pulse 54 to
        // 72, rate 12 to 17, volume 380 to 560.
        const Oximetry oximetry{Between(random, 93, 97), 0, Between(random, 54, 72), Between(random, 12, 17),
                                Between(random, 380, 560)};
        Oximetry dayOximetry = oximetry;
        // The day record gets a minimum SpO2 4 to 9 below the mean, and an empty night gets all
        // zeros. The detail records use `oximetry`, whose minimum stays 0.
        dayOximetry.minSpO2 = therapy > 0 ? oximetry.meanSpO2 - Between(random, 4, 9) : 0;
        if (therapy == 0)
            dayOximetry = Oximetry{};
        // The value given as desaturationTenths is 5 to 60 with therapy, else 0.
        cardgen::DayData day = DayRecord(noon, plan, therapy, dayOximetry, therapy > 0 ? Between(random, 5, 60) : 0);
        if (therapy > 0) {
            // 15% of nights get 6 to 14 events an hour, the rest 0 to 5. The count is rounded: 8
            // an hour over 420 minutes gives 56.
            const double eventsPerHour = Chance(random, 0.15) ? Between(random, 6, 14) : Between(random, 0, 5);
            const int events = static_cast<int>(eventsPerHour * therapy / 60.0 + 0.5);
            const std::vector<int> minutes = TherapyMinutes(plan);
            day.blocks.push_back(PressureBlock(plan));
            // 56 events split as 28 for 0x83, 56 - 28 - 9 = 19 for 0x84 and 9 for 0x87, adding
            // back up to 56.
            day.blocks.push_back(EventBlock(random, 0x83, events / 2, minutes));
            day.blocks.push_back(EventBlock(random, 0x84, events - events / 2 - events / 6, minutes));
            day.blocks.push_back(EventBlock(random, 0x87, events / 6, minutes));
            const int leakBase = Between(random, 4, 24);
            // A leak entry is 40 to 95 with chance 0.08; otherwise it is leakBase - 4 to + 8,
            // floored at 0.
            day.blocks.push_back(SeriesBlock(random, 0x86, plan, useMinutes, [leakBase](Random& r) {
                return Chance(r, 0.08) ? Between(r, 40, 95) : std::max(leakBase + Between(r, -4, 8), 0);
            }));
            day.blocks.push_back(SeriesBlock(random, 0x82, plan, useMinutes, [](Random& r) {
                // Only about a fifth of the segments get a snore entry; -1 drops the rest.
                return Chance(r, 0.2) ? Between(r, 5, 60) : -1;
            }));

            // Session ids follow the night number, so a skipped night leaves a gap in the ids. The
            // session starts at the planned start minute.
            cardgen::IndexSession session = Session(static_cast<uint16_t>(night + 1),
                                                    noon.plusSeconds(int64_t{startMinute} * 60));
            // Only the last detailNights nights get detail records. first and end bracket that
            // night's record indexes in the detail file.
            if (daysBefore < options.detailNights) {
                session.first = static_cast<uint32_t>(set.detail->size());
                AddDetailRecords(random, *set.detail, session.id, noon, plan, oximetry);
                session.end = static_cast<uint32_t>(set.detail->size());
            }
            // Only nights with therapy get a session, while every night gets a day record.
            set.index->add(session);
        }
        set.user.day(day);
    }
    return set;
}

cardgen::CardSet DemoSingleNight(int hours, uint32_t seed)
{
    Random random(seed);
    cardgen::CardSet set = EmptyCardSet();
    // A fixed date with therapy from 23:00 and no pause. It gets two events an hour for each of
    // two tags and one an hour for the third, plus a leak series of 0 to 60 over the whole use
    // time, and no snore series.
    const Moment noon{2012, 6, 30, 12, 0, 0};
    const int startMinute = 660;  // 23:00
    const Night plan = PlanNight(random, startMinute, hours * 60, false);
    const Oximetry oximetry{95, 89, 62, 14, 480};
    cardgen::DayData day = DayRecord(noon, plan, plan.therapyMinutes(), oximetry, 24);
    const std::vector<int> minutes = TherapyMinutes(plan);
    day.blocks.push_back(PressureBlock(plan));
    day.blocks.push_back(EventBlock(random, 0x83, hours * 2, minutes));
    day.blocks.push_back(EventBlock(random, 0x84, hours * 2, minutes));
    day.blocks.push_back(EventBlock(random, 0x87, hours, minutes));
    day.blocks.push_back(SeriesBlock(random, 0x86, plan, hours * 60, [](Random& r) { return Between(r, 0, 60); }));
    set.user.day(day);

    cardgen::IndexSession session = Session(1, noon.plusSeconds(int64_t{startMinute} * 60));
    // The detail file is still empty here, so this night's records start at index 0.
    session.first = 0;
    AddDetailRecords(random, *set.detail, session.id, noon, plan, oximetry);
    session.end = static_cast<uint32_t>(set.detail->size());
    set.index->add(session);
    return set;
}

}  // namespace demo
