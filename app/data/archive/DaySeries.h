#pragma once
// The channel series of an archive day: pressure runs, snore and leak levels, apnea and hypopnea events and the
// per-second detail records. Each series holds its items as the file lays them out: a view of the open file's
// bytes (which the day model keeps), or bytes of its own for a day built in memory or changed while loading.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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
        if (other.m_owned) {
            auto* copy = new std::vector<uint8_t>(*other.m_storage.owned);
            Release();
            m_storage.owned = copy;
            m_owned = true;
        } else {
            Release();
            m_storage.view = other.m_storage.view;
        }
        m_count = other.m_count;
        return *this;
    }
    ItemSeries& operator=(ItemSeries&& other) noexcept
    {
        if (this == &other)
            return *this;
        Release();
        m_storage = std::exchange(other.m_storage, Storage{nullptr});  // the owned bytes stay where they are
        m_owned = std::exchange(other.m_owned, false);
        m_count = std::exchange(other.m_count, 0);
        return *this;
    }
    ~ItemSeries() { Release(); }

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    Item operator[](size_t index) const { return Item::Decode(Data() + index * Item::kSize); }
    Iterator begin() const { return Iterator(Data()); }
    Iterator end() const { return Iterator(Data() + size_t{m_count} * Item::kSize); }
    std::span<const uint8_t> Bytes() const { return {Data(), size_t{m_count} * Item::kSize}; }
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
        Release();
        m_storage.view = bytes.data();
        m_count = static_cast<uint32_t>(bytes.size() / Item::kSize);
    }
    void Append(const Item& item)
    {
        std::vector<uint8_t>& owned = Own();
        owned.resize(owned.size() + Item::kSize);
        item.Encode(owned.data() + size_t{m_count} * Item::kSize);
        ++m_count;
    }
    // The items' bytes, to change them in place (the series takes a copy of a view first).
    std::span<uint8_t> Writable() { return Own(); }
    void Truncate(size_t count)
    {
        if (count >= m_count)
            return;
        m_count = static_cast<uint32_t>(count);
        if (m_owned)
            m_storage.owned->resize(count * Item::kSize);
    }
    void Clear() { View({}); }

private:
    // A view of bytes that outlive the series, or bytes of its own (exactly the items' bytes); one pointer for
    // either keeps the series at 16 bytes, as an archive's days hold five of them each.
    union Storage
    {
        const uint8_t* view;
        std::vector<uint8_t>* owned;
    };

    const uint8_t* Data() const { return m_owned ? m_storage.owned->data() : m_storage.view; }
    std::vector<uint8_t>& Own()
    {
        if (!m_owned) {
            const uint8_t* view = m_storage.view;
            m_storage.owned = new std::vector<uint8_t>(view, view + size_t{m_count} * Item::kSize);
            m_owned = true;
        }
        return *m_storage.owned;
    }
    void Release()
    {
        if (m_owned)
            delete m_storage.owned;
        m_storage.view = nullptr;
        m_owned = false;
    }

    Storage m_storage{nullptr};
    uint32_t m_count = 0;  // items are never more than a file of 32-bit offsets holds
    bool m_owned = false;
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

    size_t Count() const { return m_count; }
    std::span<const uint8_t> Records() const { return {m_records, size_t{m_count} * kRecordSize}; }
    // Views the whole records of `records`, which must outlive the series.
    void View(std::span<const uint8_t> records);
    void Clear() { View({}); }
    // Worked out at the first call after the records changed.
    const DetailExtremes& Extremes() const;

private:
    const uint8_t* m_records = nullptr;
    uint32_t m_count = 0;
    mutable std::optional<DetailExtremes> m_extremes;
};

}  // namespace Archive
