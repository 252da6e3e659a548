// Paging, selecting, deleting and restoring days of the card source's day list; the in-use marks in the user
// file after each step and after the file is opened again.
#include "tests/app/data/daylist/DayListFixture.h"

#include "app/data/model/TherapyDays.h"

namespace daylisttest {
namespace {

constexpr size_t kFlagsInRecord = 4;

// Days 1, 2 (deleted), 3 and 5 of March 2012 and the running day of March 10.
cardgen::CardSet FourDaysAndRunningDay()
{
    cardgen::CardSet set;
    cardgen::DayData deleted = cardgen::marchDay(2, 300);
    deleted.flags = 0x00;
    set.user.day(cardgen::marchDay(1, 300)).day(deleted).day(cardgen::marchDay(3, 300));
    cardgen::RunningDayData running;
    running.events = cardgen::fixedEvent(1, {20, 200});  // 200 minutes at 10 units
    set.user.day(cardgen::marchDay(5, 300)).lastDay(2012, 3, 9).runningDay(running);
    return set;
}

class DayListSelectionTest : public DayListTest
{
protected:
    void SetUp() override
    {
        m_set = FourDaysAndRunningDay();
        ASSERT_TRUE(OpenList(m_set));
        ASSERT_EQ(m_source->GetDayCount(), 5);
        ASSERT_EQ(DayDates().back(), VelkData::MakePackedDate(2012, 3, 10)) << "the running day ends the list";
    }

    // The in-use bit of each written day in the user file on disk.
    std::vector<int> InUseMarksOnDisk() const
    {
        const std::vector<uint8_t> file = ReadFileBytes(m_userPath);
        std::vector<int> marks;
        for (size_t day = 0; day < 4; ++day)
            marks.push_back(file[m_set.user.dayEntryOffset(day) + 5 + kFlagsInRecord] & 1);
        return marks;
    }

    std::vector<bool> Deleted() const
    {
        std::vector<bool> deleted;
        for (int day = 0; day < m_source->GetDayCount(); ++day)
            deleted.push_back(m_source->IsDayDeleted(day));
        return deleted;
    }

    cardgen::CardSet m_set;
};

TEST_F(DayListTest, PagingPlacesTheFirstVisibleDayOnlyWhenTheRowCountChanges)
{
    cardgen::CardSet set;
    for (int day = 1; day <= 25; ++day)
        set.user.day(cardgen::marchDay(day, 300));
    ASSERT_TRUE(OpenList(set));
    m_source->SetVisibleDayCount(10);
    EXPECT_EQ(m_source->GetFirstVisibleDay(), 15);
    EXPECT_EQ(m_source->SetFirstVisibleDay(3), 3);
    m_source->SetVisibleDayCount(10);
    EXPECT_EQ(m_source->GetFirstVisibleDay(), 3) << "same row count: the scrolled position stays";
    EXPECT_EQ(m_source->SetFirstVisibleDay(25), 0);
    EXPECT_EQ(m_source->SetFirstVisibleDay(-1), 0);
    EXPECT_EQ(m_source->GetFirstVisibleDay(), 3);
    m_source->SetVisibleDayCount(30);
    EXPECT_EQ(m_source->GetFirstVisibleDay(), 0);

    // Opening again lets the next row count place the first visible day anew.
    ASSERT_TRUE(m_source->Open(UserPath()));
    m_source->SetVisibleDayCount(30);
    EXPECT_EQ(m_source->GetFirstVisibleDay(), 0);
    m_source->SetVisibleDayCount(8);
    EXPECT_EQ(m_source->GetFirstVisibleDay(), 17);
}

TEST_F(DayListSelectionTest, SelectingByRowSkipsDeletedDaysAndSetsTheCurrentDay)
{
    m_source->SetVisibleDayCount(5);
    ASSERT_EQ(m_source->GetFirstVisibleDay(), 0);
    EXPECT_FALSE(m_source->HasDetailData()) << "no current day yet";
    EXPECT_EQ(m_source->CalcDayMinutes(), 0);

    EXPECT_TRUE(m_source->SelectDayAtRow(1)) << "a deleted day's row";
    EXPECT_FALSE(m_source->IsDaySelected(1));
    EXPECT_EQ(m_source->DayList().CurrentDayIndex(), -1);

    EXPECT_TRUE(m_source->SelectDayAtRow(2));
    EXPECT_TRUE(m_source->IsDaySelected(2));
    EXPECT_EQ(m_source->DayList().CurrentDayIndex(), 2);
    EXPECT_FALSE(m_source->SelectDayAtRow(5));
    EXPECT_FALSE(m_source->SelectDayAtRow(-1));
    EXPECT_EQ(m_source->DayList().CurrentDayIndex(), 2);

    m_source->SelectAllDays(true);
    EXPECT_EQ(m_source->GetSelectedDayCount(), 4) << "every day but the deleted one";
    EXPECT_FALSE(m_source->IsDaySelected(1));
    m_source->SetDaySelected(1, true);
    m_source->SetDaySelected(9, true);
    EXPECT_EQ(m_source->GetSelectedDayCount(), 5);
    m_source->SelectAllDays(false);
    EXPECT_EQ(m_source->GetSelectedDayCount(), 0);
    EXPECT_FALSE(m_source->IsDaySelected(9));
}

TEST_F(DayListSelectionTest, SelectedRangeText)
{
    struct Case
    {
        std::vector<int> selected;
        const char* text;
    };
    const Case cases[] = {
        {{}, ""},
        {{3}, "2012-03-05"},
        {{0, 3}, "2012-03-01 text of to 2012-03-05"},
        {{0, 2, 4}, "2012-03-01 text of to 2012-03-10"},
    };
    for (const Case& c : cases) {
        m_source->SelectAllDays(false);
        for (int day : c.selected)
            m_source->SetDaySelected(day, true);
        EXPECT_EQ(m_source->GetSelectedRangeText(), c.text);
        PackedDate first = 0;
        PackedDate last = 0;
        m_source->GetSelectedDateRange(&first, &last);
        EXPECT_EQ(first, c.selected.empty() ? 0xFFFF : DayDates()[static_cast<size_t>(c.selected.front())]);
        EXPECT_EQ(last, c.selected.empty() ? 0xFFFF : DayDates()[static_cast<size_t>(c.selected.back())]);
    }
}

TEST_F(DayListSelectionTest, DeletingMarksTheFileAndKeepsTheRunningDay)
{
    EXPECT_EQ(InUseMarksOnDisk(), (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(Deleted(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_TRUE(m_source->HasDeletedDays());

    m_source->SetDaySelected(0, true);
    m_source->SetDaySelected(2, true);
    m_source->SetDaySelected(4, true);  // the running day
    EXPECT_TRUE(m_source->HasDeletableSelection());
    EXPECT_EQ(m_source->DeleteSelectedDays(false, UserPath()), 0);
    EXPECT_EQ(InUseMarksOnDisk(), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(Deleted(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_FALSE(m_source->HasDeletableSelection()) << "only deleted days and the running day are selected";

    // Taking them out of the list as well.
    EXPECT_EQ(m_source->DeleteSelectedDays(true, UserPath()), 2);
    EXPECT_EQ(m_source->GetDayCount(), 3);
    EXPECT_EQ(DayDates(), (std::vector<PackedDate>{VelkData::MakePackedDate(2012, 3, 2),
                                                   VelkData::MakePackedDate(2012, 3, 5),
                                                   VelkData::MakePackedDate(2012, 3, 10)}));
    EXPECT_EQ(m_source->GetSelectedDayCount(), 1);
    EXPECT_TRUE(m_source->IsDaySelected(2)) << "the running day stays selected";

    // The marks are in the file: a new source reads the days as deleted.
    ASSERT_TRUE(ReopenList());
    EXPECT_EQ(Deleted(), (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(DayListSelectionTest, RestoringSetsTheMarkInTheFile)
{
    EXPECT_FALSE(m_source->RestoreDay(0, UserPath())) << "a day in use";
    EXPECT_FALSE(m_source->RestoreDay(4, UserPath())) << "the running day";
    EXPECT_FALSE(m_source->RestoreDay(5, UserPath()));
    EXPECT_TRUE(m_source->RestoreDay(1, UserPath()));
    EXPECT_EQ(InUseMarksOnDisk(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_FALSE(m_source->HasDeletedDays());

    m_source->SelectAllDays(true);
    m_source->SetDaySelected(4, false);
    EXPECT_EQ(m_source->DeleteSelectedDays(false, UserPath()), 0);
    EXPECT_EQ(InUseMarksOnDisk(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(m_source->RestoreAllDays(UserPath()));
    EXPECT_EQ(InUseMarksOnDisk(), (std::vector<int>{1, 1, 1, 1}));

    ASSERT_TRUE(ReopenList());
    EXPECT_FALSE(m_source->HasDeletedDays());
}

TEST_F(DayListSelectionTest, AMarkThatCannotReachTheFileIsReportedAndNotTaken)
{
    // The card's file shrinks under the open source (a card pulled and another put in): the mark of day 1
    // now lies past its end, so the write cannot land.
    std::filesystem::resize_file(m_userPath, m_set.user.dayEntryOffset(1));

    EXPECT_FALSE(m_source->RestoreDay(1, UserPath()));
    EXPECT_TRUE(m_source->IsDayDeleted(1)) << "the list keeps what the file holds";
    EXPECT_FALSE(m_source->RestoreAllDays(UserPath()));
    EXPECT_EQ(m_notifier.keys, (std::vector<std::string>{"FileError", "FileError"}));

    // However many marks are refused, the user is told once.
    m_notifier.keys.clear();
    m_source->SetDaySelected(2, true);
    m_source->SetDaySelected(3, true);
    EXPECT_EQ(m_source->DeleteSelectedDays(true, UserPath()), 0);
    EXPECT_EQ(m_notifier.keys, std::vector<std::string>{"FileError"});
    EXPECT_EQ(Deleted(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(std::filesystem::file_size(m_userPath), m_set.user.dayEntryOffset(1)) << "nothing grows the file back";
}

// A user file cut short opens with the days it still holds; a mark written into it would leave a file that is
// neither the one read nor a whole one, so none is written and the user learns the file is damaged.
TEST_F(DayListTest, NoMarkGoesIntoAUserFileCutShort)
{
    cardgen::CardSet set = FourDaysAndRunningDay();
    set.user.truncate(set.user.dayEntryOffset(3) + 10);  // inside the entry of March 5
    ASSERT_TRUE(OpenList(set));
    // The days before the cut and the running day.
    using VelkData::MakePackedDate;
    ASSERT_EQ(DayDates(), (std::vector<PackedDate>{MakePackedDate(2012, 3, 1), MakePackedDate(2012, 3, 2),
                                                   MakePackedDate(2012, 3, 3), MakePackedDate(2012, 3, 10)}));
    ASSERT_TRUE(m_source->IsDayDeleted(1));
    const std::vector<uint8_t> before = ReadFileBytes(m_userPath);

    m_source->SetDaySelected(0, true);
    EXPECT_EQ(m_source->DeleteSelectedDays(true, UserPath()), 0);
    EXPECT_FALSE(m_source->RestoreDay(1, UserPath()));
    EXPECT_FALSE(m_source->RestoreAllDays(UserPath()));
    EXPECT_EQ(m_notifier.keys, (std::vector<std::string>{"FileError", "FileError", "FileError"}));
    EXPECT_EQ(ReadFileBytes(m_userPath), before);
    EXPECT_FALSE(m_source->IsDayDeleted(0));
    EXPECT_TRUE(m_source->IsDayDeleted(1));
}

TEST_F(DayListTest, OperationsOnAClosedSourceGiveNeutralResults)
{
    CDataIOShell source(m_host);
    EXPECT_EQ(source.GetDayCount(), 0);
    EXPECT_EQ(source.GetFirstVisibleDay(), 0);
    EXPECT_FALSE(source.SelectDayAtRow(0));
    EXPECT_FALSE(source.IsDayDeleted(0));
    EXPECT_EQ(source.DeleteSelectedDays(true, {}), 0);
    EXPECT_FALSE(source.RestoreDay(0, {}));
    EXPECT_FALSE(source.HasDetailData());
    EXPECT_EQ(source.GetSelectedRangeText(), "");
}

}  // namespace
}  // namespace daylisttest
