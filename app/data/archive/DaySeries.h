#pragma once
// The channel series of an archive day: pressure runs, snore and leak levels, apnea and hypopnea events and the
// per-second detail records. Each series holds its items as the file lays them out: a view of the open file's
// bytes (which the day model keeps), or bytes of its own for a day built in memory or changed while loading.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Archive {

// A stretch of therapy time at one pressure: step in half units (0 = a pause), minutes. Runs lie end to end
// from minute 0 = 12:00 of the therapy day.
struct PressureRun
{
    static constexpr size_t kSize = 2;
    uint8_t step = 0;
    uint8_t minutes = 0;

    static PressureRun Decode(const uint8_t* bytes) { return {bytes[0], bytes[1]}; }
    void Encode(uint8_t* bytes) const
    {
        bytes[0] = step;
        bytes[1] = minutes;
    }
    bool operator==(const PressureRun&) const = default;
};

struct LevelItem
{
    static constexpr size_t kSize = 4;
    uint16_t start = 0;  // minute from 12:00 of the therapy day
    uint8_t value = 0;
    uint8_t minutes = 0;

    static LevelItem Decode(const uint8_t* bytes)
    {
        return {static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes[2], bytes[3]};
    }
    void Encode(uint8_t* bytes) const
    {
        bytes[0] = static_cast<uint8_t>(start);
        bytes[1] = static_cast<uint8_t>(start >> 8);
        bytes[2] = value;
        bytes[3] = minutes;
    }
    bool operator==(const LevelItem&) const = default;
};

struct EventItem
{
    static constexpr size_t kSize = 3;
    uint8_t hour = 0;  // from 12:00 of the therapy day
    uint8_t minute = 0;
    uint8_t length = 0;

    static EventItem Decode(const uint8_t* bytes) { return {bytes[0], bytes[1], bytes[2]}; }
    void Encode(uint8_t* bytes) const
    {
        bytes[0] = hour;
        bytes[1] = minute;
        bytes[2] = length;
    }
    bool operator==(const EventItem&) const = default;
};

template <typename Item>
class ItemSeries
{
public:
    class Iterator
    {
    public:
        explicit Iterator(const uint8_t* at) : m_at(at) {}
        Item operator*() const { return Item::Decode(m_at); }
        Iterator& operator++()
        {
            m_at += Item::kSize;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const uint8_t* m_at;
    };

    ItemSeries() = default;
    ItemSeries(const ItemSeries& other) { *this = other; }
    ItemSeries(ItemSeries&& other) noexcept { *this = std::move(other); }
    ItemSeries& operator=(const ItemSeries& other)
    {
        if (this == &other)
            return *this;
        m_owned = other.m_owned ? std::make_unique<std::vector<uint8_t>>(*other.m_owned) : nullptr;
        m_data = m_owned ? m_owned->data() : other.m_data;
        m_count = other.m_count;
        return *this;
    }
    ItemSeries& operator=(ItemSeries&& other) noexcept
    {
        m_owned = std::move(other.m_owned);  // the owned bytes stay where they are
        m_data = std::exchange(other.m_data, nullptr);
        m_count = std::exchange(other.m_count, 0);
        return *this;
    }
    ~ItemSeries() = default;

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    Item operator[](size_t index) const { return Item::Decode(m_data + index * Item::kSize); }
    Iterator begin() const { return Iterator(m_data); }
    Iterator end() const { return Iterator(m_data + size_t{m_count} * Item::kSize); }
    std::span<const uint8_t> Bytes() const { return {m_data, size_t{m_count} * Item::kSize}; }
    std::vector<Item> Items() const
    {
        std::vector<Item> items;
        items.reserve(m_count);
        for (const Item item : *this)
            items.push_back(item);
        return items;
    }

    // Views the whole items of `bytes`, which must outlive the series.
    void View(std::span<const uint8_t> bytes)
    {
        m_owned.reset();
        m_data = bytes.data();
        m_count = static_cast<uint32_t>(bytes.size() / Item::kSize);
    }
    void Append(const Item& item)
    {
        Own();
        m_owned->resize(m_owned->size() + Item::kSize);
        m_data = m_owned->data();
        item.Encode(m_owned->data() + size_t{m_count} * Item::kSize);
        ++m_count;
    }
    // The items' bytes, to change them in place (the series takes a copy of a view first).
    std::span<uint8_t> Writable()
    {
        Own();
        return *m_owned;
    }
    void Truncate(size_t count)
    {
        if (count >= m_count)
            return;
        m_count = static_cast<uint32_t>(count);
        if (m_owned)
            m_owned->resize(count * Item::kSize);
    }
    void Clear() { View({}); }

private:
    void Own()
    {
        if (m_owned)
            return;
        m_owned = std::make_unique<std::vector<uint8_t>>(m_data, m_data + size_t{m_count} * Item::kSize);
        m_data = m_owned->data();
    }

    const uint8_t* m_data = nullptr;  // the view, or the owned bytes
    uint32_t m_count = 0;             // items are never more than a file of 32-bit offsets holds
    std::unique_ptr<std::vector<uint8_t>> m_owned;
};

class DayLevelSeries
{
public:
    ItemSeries<LevelItem> items;

    // The value of the first item that covers the minute, walking while items start no later than it; 0 when
    // none does.
    int ValueAtMinute(int minute) const;
};

class DayLeakSeries : public DayLevelSeries
{
public:
    // Minutes of the items whose value is above 9, worked out at the first call.
    int HighLeakMinutes() const;
    void Forget() { m_highLeakMinutes.reset(); }

private:
    mutable std::optional<int> m_highLeakMinutes;
};

class DayEventSeries
{
public:
    ItemSeries<EventItem> items;
};

// The extremes of the detail records' samples, which scale the detail curves.
struct DetailExtremes
{
    uint16_t highestFlow = 0;  // below 2048
    uint16_t lowestFlow = 0;   // not 0
    uint16_t flowRange = 1;
    uint8_t highestSnore = 0;
    uint8_t lowestSnore = 0;  // not 0
    uint8_t snoreRange = 1;
};

// One record a second of therapy: 10 flow samples (u16, one per 0.1 s; 2048 and above = no sample), 5 snore
// samples (one per 0.2 s), 5 further bytes carried unchanged.
class DayDetailSeries
{
public:
    static constexpr size_t kRecordSize = 30;
    static constexpr uint16_t kNoFlowSample = 2048;

    size_t Count() const { return m_records.size() / kRecordSize; }
    std::span<const uint8_t> Records() const { return m_records; }
    // Views the whole records of `records`, which must outlive the series.
    void View(std::span<const uint8_t> records);
    void Clear() { View({}); }
    // Worked out at the first call after the records changed.
    const DetailExtremes& Extremes() const;

private:
    std::span<const uint8_t> m_records;
    mutable std::optional<DetailExtremes> m_extremes;
};

}  // namespace Archive
