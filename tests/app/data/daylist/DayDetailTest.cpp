// Whether a day has detail data in the detail file: its session's range must hold records and must not clash
// with the range of a session recorded after it in the index, which marks the session empty in the index file.
#include <functional>

#include "tests/app/data/daylist/DayListFixture.h"

namespace daylisttest {
namespace {

// Byte offset in card.idx of the earlier session's end offset, which is stored as two
// little-endian bytes, as the expectation below rewrites it.
constexpr size_t kFirstSessionEnd = 2048 + 16;

// A session's first and end offsets into the detail file; an end below the first wraps past the
// file's end, as the wrap cases use.
struct Range
{
    uint32_t first;
    uint32_t end;
};

cardgen::IndexSession Session(int day, Range range)
{
    cardgen::IndexSession session;
    session.id = static_cast<uint16_t>(day);
    session.start = {2012, 3, day, 22, 0, 0};
    session.first = range.first;
    session.end = range.end;
    return session;
}

// Days 1 and 2 with their sessions in the index in the order given; a 3072-byte detail file.
cardgen::CardSet TwoSessions(const cardgen::IndexSession& earlier, const cardgen::IndexSession& later)
{
    cardgen::CardSet set;
    set.user.device({.text = "DEV", .serial = "S1", .type = 0x80, .modelWord = 0x2000});
    set.user.day(cardgen::marchDay(1, 300)).day(cardgen::marchDay(2, 300));
    set.index.emplace();
    set.index->add(earlier).add(later);
    cardgen::DetailFileWriter detail;
    detail.add(cardgen::sessionRecords(1, {2012, 3, 1, 22, 0, 0}, 12));
    set.detail = detail;
    return set;
}

TEST_F(DayListTest, SessionRangesThatClashWithALaterSession)
{
    struct Case
    {
        const char* name;
        Range later;
        bool hasDetail;
    };
    // The earlier range is 1000 to 2000. Detail is lost when exactly one end of the later range
    // falls inside it: {1500,3000} holds 1500, but {1200,1300} holds both ends and {3000,500}
    // holds neither.
    const Case cases[] = {
        {"later range overlaps the end", {1500, 3000}, false},
        {"later range overlaps the start", {500, 1500}, false},
        {"later range inside", {1200, 1300}, true},
        {"later range after", {2000, 3000}, true},
        {"later range wraps past the end", {1500, 200}, false},
        {"later range wraps before the start", {3000, 1200}, false},
        {"later range wraps around it", {3000, 500}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenList(TwoSessions(Session(1, {1000, 2000}), Session(2, c.later))));
        // Taken before selecting, because finding a clash rewrites the index file.
        const std::vector<uint8_t> before = ReadFileBytes(Folder() / "card.idx");
        // With two rows from the first day, row 0 is day 1, and selecting it makes day 1 the
        // current day that HasDetailData checks.
        m_source->SetVisibleDayCount(2);
        ASSERT_TRUE(m_source->SelectDayAtRow(0));
        EXPECT_EQ(m_source->HasDetailData(), c.hasDetail);
        m_source.reset();

        std::vector<uint8_t> expected = before;
        if (!c.hasDetail) {
            // The end offset becomes the first offset and the word after it is cleared.
            expected[kFirstSessionEnd] = 1000 & 0xFF;
            expected[kFirstSessionEnd + 1] = 1000 >> 8;
            std::fill_n(expected.begin() + kFirstSessionEnd + 4, 4, 0);
        }
        EXPECT_EQ(ReadFileBytes(Folder() / "card.idx"), expected);
        if (!c.hasDetail) {
            // A new source reads the rewritten index, where first equals end.
            ASSERT_TRUE(ReopenList());
            EXPECT_FALSE(m_source->DayValues().HasDayDetailData(0)) << "an empty session has no detail";
        }
    }
}

TEST_F(DayListTest, OnlySessionsRecordedLaterAreCompared)
{
    // Day 2's session comes first in the index. Its range 1500 to 3000 holds 2000, the end of day
    // 1's later range, so day 2 loses its detail while day 1 is compared with nothing.
    ASSERT_TRUE(OpenList(TwoSessions(Session(2, {1500, 3000}), Session(1, {1000, 2000}))));
    EXPECT_TRUE(m_source->DayValues().HasDayDetailData(0)) << "day 1's session is the later record";
    EXPECT_FALSE(m_source->DayValues().HasDayDetailData(1));
}

TEST_F(DayListTest, NoDetailWithoutRecordsOrForTheBasicModel)
{
    // The baseline in which day 1 has detail; each case changes one thing in a copy of it.
    cardgen::CardSet set = TwoSessions(Session(1, {1000, 2000}), Session(2, {2048, 3072}));
    const struct
    {
        const char* name;
        std::function<void(cardgen::CardSet&)> change;
    } cases[] = {
        {"session range beyond the detail file", [](cardgen::CardSet& s) { s.index.emplace().add(Session(1, {2048, 4096})); }},
        {"empty range", [](cardgen::CardSet& s) { s.index.emplace().add(Session(1, {1024, 1024})); }},
        {"no detail file", [](cardgen::CardSet& s) { s.detail.reset(); }},
        {"no index file", [](cardgen::CardSet& s) { s.index.reset(); }},
        {"basic model", [](cardgen::CardSet& s) { s.user.device({.text = "DEV", .serial = "S1", .type = 0x80, .modelWord = 0}); }},
    };
    ASSERT_TRUE(OpenList(set));
    EXPECT_TRUE(m_source->DayValues().HasDayDetailData(0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cardgen::CardSet changed = set;
        c.change(changed);
        // Removed first so that the cases dropping a file do not open the copy written for the
        // case before.
        std::filesystem::remove(Folder() / "card.idx");
        std::filesystem::remove(Folder() / "card.BPD");
        ASSERT_TRUE(OpenList(changed));
        EXPECT_FALSE(m_source->DayValues().HasDayDetailData(0));
    }
}

}  // namespace
}  // namespace daylisttest
