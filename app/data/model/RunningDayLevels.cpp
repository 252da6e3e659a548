/*
 * Lays the short (value, minutes) level pairs over the therapy time line that the pressure items
 * describe. PlaceLevels cuts the pressure items into runs of therapy minutes, closing a run at
 * each pause and before an item would push it past 254 minutes. LevelPlacer fills each run with
 * the pairs in order, carrying a pair's unplaced minutes into the next run, so runs must be filled
 * in time-line order.
 */
#include "app/data/model/RunningDayLevels.h"

namespace VelkFile {

namespace {

constexpr uint64_t kLongestRun = 254;
constexpr uint8_t kHighestLevel = 100;

class LevelPlacer
{
public:
    LevelPlacer(std::span<const LevelPair> pairs, LevelKind kind) : m_pairs(pairs), m_kind(kind)
    {
        if (!m_pairs.empty())
            m_left = m_pairs.front().minutes;
    }

    bool Done() const { return m_next >= m_pairs.size(); }

    // Fills a run of therapy minutes that starts at `start` with the waiting pairs.
    void FillRun(uint64_t start, uint64_t runMinutes)
    {
        uint64_t position = start;
        while (runMinutes > 0 && !Done()) {
            uint8_t value = m_pairs[m_next].value;
            if (value > kHighestLevel) {
                if (m_kind == LevelKind::Snore) {
                    // A snore value above 100 ends the placing: marking every pair as taken makes
                    // Done true, so later runs place nothing.
                    m_next = m_pairs.size();
                    return;
                }
                value = kHighestLevel;
            }
            // taken is at most the run's minutes; a 0-minute pair yields a 0-minute item at the
            // current position and is then passed.
            const uint64_t taken = m_left <= runMinutes ? m_left : runMinutes;
            m_items.push_back({static_cast<uint8_t>(position), static_cast<uint8_t>(position >> 8), value,
                               static_cast<uint8_t>(taken)});
            position += taken;
            runMinutes -= taken;
            m_left -= taken;
            if (m_left == 0)
                NextPair();
        }
    }

    std::vector<std::array<uint8_t, 4>> TakeItems() { return std::move(m_items); }

private:
    void NextPair()
    {
        ++m_next;
        if (!Done())
            m_left = m_pairs[m_next].minutes;
    }

    std::span<const LevelPair> m_pairs;
    LevelKind m_kind;
    size_t m_next = 0;
    uint64_t m_left = 0;  // minutes of the current pair not yet placed
    std::vector<std::array<uint8_t, 4>> m_items;
};

}  // namespace

std::vector<std::array<uint8_t, 4>> PlaceLevels(std::span<const LevelPair> pairs,
                                                std::span<const uint8_t> pressureItems, LevelKind kind)
{
    LevelPlacer placer(pairs, kind);
    uint64_t position = 0;   // start of the current run
    uint64_t available = 0;  // therapy minutes collected into the current run
    for (size_t item = 0; item + 2 <= pressureItems.size() && !placer.Done(); item += 2) {
        const uint8_t step = pressureItems[item];
        const uint8_t minutes = pressureItems[item + 1];
        // Example: pressure items (5,200), (5,100), (0,30), (6,40) and pairs (20,250), (30,200):
        // the second item closes run [0,200), the pause closes [200,300) and moves the start to
        // 330, the end closes [330,370), giving items (0,20,200), (200,20,50), (250,30,50),
        // (330,30,40) with 110 minutes left unplaced.
        if (step == 0 || available + minutes > kLongestRun) {
            placer.FillRun(position, available);
            position += available;
            available = 0;
        }
        if (step == 0)
            position += minutes;
        else
            available += minutes;
    }
    placer.FillRun(position, available);
    return placer.TakeItems();
}

}  // namespace VelkFile
