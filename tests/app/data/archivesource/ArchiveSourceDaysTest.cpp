// The archive source's day list: paging, selection, and the deletion marks written into the file and read back.
#include <filesystem>

#include "ArchiveSourceFixture.h"
#include "tests/support/UnprivilegedRun.h"

namespace archivesourcetest {
namespace {

using archivegen::ArchiveFile;

// The fixture adds a file of count nights, days 1 to count, each built by NightOf with 420. It
// also takes a snapshot of every day's deleted flag in the source's order.
class ArchiveDaysTest : public ArchiveSourceTest
{
protected:
    ArchiveFile Days(int count)
    {
        ArchiveFile file;
        for (int day = 1; day <= count; ++day)
            file.days.push_back(NightOf(day, 420));
        return file;
    }
    std::vector<bool> Deleted() const
    {
        std::vector<bool> deleted;
        for (int day = 0; day < m_source->GetDayCount(); ++day)
            deleted.push_back(m_source->IsDayDeleted(day));
        return deleted;
    }
};

TEST_F(ArchiveDaysTest, DeletionMarksAreWrittenIntoTheFileAndReadBack)
{
    ASSERT_TRUE(Open(Days(4)));
    // Days 0 and 2 are selected. Deleting them writes their marks into the file, so it no longer
    // matches what was written, and the selection is emptied.
    m_source->SetDaySelected(0, true);
    m_source->SetDaySelected(2, true);
    EXPECT_TRUE(m_source->HasDeletableSelection());
    EXPECT_EQ(m_source->DeleteSelectedDays(false, Path()), 2);
    EXPECT_EQ(Deleted(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(m_source->GetSelectedDayCount(), 0);
    EXPECT_FALSE(FileUnchanged());

    // The marks survive a reopen.
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(Deleted(), (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(m_source->HasDeletedDays());
    // A deleted day cannot be selected.
    m_source->SetDaySelected(0, true);
    EXPECT_FALSE(m_source->IsDaySelected(0));

    // Restoring day 0 succeeds. Day 1 has no mark, so its restore returns false.
    EXPECT_TRUE(m_source->RestoreDay(0, Path()));
    EXPECT_FALSE(m_source->RestoreDay(1, Path())) << "never deleted";
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(Deleted(), (std::vector<bool>{false, false, true, false}));

    // Day 2 is restored, but the days that were never deleted make the answer false.
    EXPECT_FALSE(m_source->RestoreAllDays(Path()));
    ASSERT_TRUE(Reopen());
    EXPECT_FALSE(m_source->HasDeletedDays());

    m_source->SelectAllDays(true);
    EXPECT_EQ(m_source->GetSelectedDayCount(), 4);
    // Once all four are deleted, restoring all succeeds, since every day has a mark to clear. A
    // path with no file behind it makes the call false.
    EXPECT_EQ(m_source->DeleteSelectedDays(false, Path()), 4);
    EXPECT_TRUE(m_source->RestoreAllDays(Path()));
    ASSERT_TRUE(Reopen());
    EXPECT_FALSE(m_source->HasDeletedDays());
    EXPECT_FALSE(m_source->RestoreAllDays(m_dir.filePath("missing.USR")));
}

// A file cut short opens with the days it still holds; a deletion mark written into it would leave a file that
// is neither the one read nor a whole one, so none is written and the user learns the file is damaged.
TEST_F(ArchiveDaysTest, NoMarkGoesIntoAFileCutShort)
{
    ArchiveFile file = Days(5);
    file.days[1].flags = 0x00;  // deleted
    archivegen::Written written = file.build();
    // Cutting the file 5 bytes into the last entry loses the fifth night: four days open, and the
    // second is still marked deleted.
    written.bytes.resize(written.entries.back() + 5);  // inside the last day's entry
    m_written.bytes = written.bytes;
    ASSERT_TRUE(archivegen::writeFile(m_path, written.bytes));
    ASSERT_TRUE(Reopen());
    ASSERT_EQ(m_source->GetDayCount(), 4);
    ASSERT_EQ(Deleted(), (std::vector<bool>{false, true, false, false}));

    // A delete, a restore and a restore-all each fail without writing. Each leaves one FileError
    // notice, three in all, and the marks and the file stay as read.
    m_source->SetDaySelected(0, true);
    EXPECT_EQ(m_source->DeleteSelectedDays(true, Path()), 0);
    EXPECT_FALSE(m_source->RestoreDay(1, Path()));
    EXPECT_FALSE(m_source->RestoreAllDays(Path()));
    EXPECT_EQ(m_host.notifier.keys, (std::vector<std::string>{"FileError", "FileError", "FileError"}));
    EXPECT_TRUE(FileUnchanged());
    EXPECT_EQ(Deleted(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(ArchiveDaysTest, AFileThatCannotBeWrittenIsReportedAndNothingChanges)
{
    if (testsupport::RanInUnprivilegedChild())
        return;  // the superuser writes a read-only file all the same
    ASSERT_TRUE(Open(Days(3)));
    const std::filesystem::path moved = Folder() / "moved.USR";
    // With the file moved away the delete finds nothing to open. NotOpenFileTip is told, and the
    // selection, the marks and the day count are kept.
    std::filesystem::rename(m_path, moved);
    m_source->SetDaySelected(1, true);
    EXPECT_EQ(m_source->DeleteSelectedDays(true, Path()), 0);
    EXPECT_EQ(m_host.notifier.keys, std::vector<std::string>{"NotOpenFileTip"});
    EXPECT_EQ(Deleted(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(m_source->IsDaySelected(1));
    EXPECT_EQ(m_source->GetDayCount(), 3);
    std::filesystem::rename(moved, m_path);
    // Back in place but readable only, the delete fails again with one more notice, and the file
    // is left unchanged.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_read);
    EXPECT_EQ(m_source->DeleteSelectedDays(false, Path()), 0);
    EXPECT_EQ(m_host.notifier.keys.size(), 2u);
    EXPECT_EQ(Deleted(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(FileUnchanged());
}

TEST_F(ArchiveDaysTest, RemovingDeletedDaysReopensWithTheFirstRowInRange)
{
    m_host.dropDeletedDays = true;
    ASSERT_TRUE(Open(Days(6)));
    // With two rows visible the first row is 6 - 2 = 4.
    m_source->SetVisibleDayCount(2);
    EXPECT_EQ(m_source->GetFirstVisibleDay(), 4);
    EXPECT_EQ(m_source->GetTopDayIndex(), 4);
    m_source->SetDaySelected(4, true);
    m_source->SetDaySelected(5, true);
    // Removing days 4 and 5 leaves four days. Row 4 is then past the last index, 3, so the page
    // starts at 3.
    EXPECT_EQ(m_source->DeleteSelectedDays(true, Path()), 2);
    EXPECT_EQ(m_source->GetDayCount(), 4);
    EXPECT_EQ(m_source->GetFirstVisibleDay(), 3);
    EXPECT_EQ(m_host.outcomes.size(), 2u) << "the first open and the reopen";
    EXPECT_TRUE(m_host.outcomes.back().opened());
}

TEST_F(ArchiveDaysTest, PagingKeepsTheLastDayInViewAndRowsPickTheCurrentDay)
{
    ASSERT_TRUE(Open(Days(6)));
    // The first row is kept within 0 to count - 1, so 6 and 60 both give 5, the last of six days.
    EXPECT_EQ(m_source->SetFirstVisibleDay(2), 2);
    EXPECT_EQ(m_source->SetFirstVisibleDay(6), 5) << "never an empty page";
    EXPECT_EQ(m_source->SetFirstVisibleDay(60), 5);
    EXPECT_EQ(m_source->GetTopDayIndex(), 5);
    EXPECT_EQ(m_source->GetFirstVisibleDay(), 5);
    // Row 0 of that page is day 5. Row 1 holds no day, so it selects nothing and the minutes read
    // 0.
    EXPECT_TRUE(m_source->SelectDayAtRow(0));
    EXPECT_EQ(m_source->CalcDayMinutes(), 1080) << "every run, the pauses included";
    EXPECT_FALSE(m_source->SelectDayAtRow(1));
    EXPECT_EQ(m_source->CalcDayMinutes(), 0);

    // A source with no file open gives 0 days, first row 0 and no row to select.
    CDataIO unopened(m_host);
    EXPECT_EQ(unopened.SetFirstVisibleDay(3), 0);
    EXPECT_EQ(unopened.GetDayCount(), 0);
    EXPECT_FALSE(unopened.SelectDayAtRow(0));
}

TEST_F(ArchiveDaysTest, PerDayValuesOfSelectedDaysOnly)
{
    ArchiveFile file = Days(3);
    // A p95 value of 0xFF on the second night reads back as 0.
    file.days[1].p95Pressure = 0xFF;
    file.days[1].meanPressure = 19;
    ASSERT_TRUE(Open(file));
    int p95 = -5;
    int mean = -5;
    int minutes = -5;
    PackedDate date = 1;
    // Day 1 is not yet selected: p95 is written as 0, but the date keeps its 1.
    m_source->GetDayPressures(1, &p95, &mean, &date);
    EXPECT_EQ(p95, 0);
    EXPECT_EQ(date, 1) << "left as it was for a day not selected";
    m_source->SetDaySelected(1, true);
    m_source->SetDaySelected(2, true);
    m_source->GetDayPressures(1, &p95, &mean, &date);
    EXPECT_EQ(p95, 0);
    EXPECT_EQ(mean, 19);
    EXPECT_EQ(date, archivegen::packedDate(2012, 3, 2));
    // Selected day 2 gives its 420 minutes. Unselected day 0 gives 0 minutes and date 0xFFFF.
    m_source->GetDayUsage(2, &minutes, &date);
    EXPECT_EQ(minutes, 420);
    m_source->GetDayUsage(0, &minutes, &date);
    EXPECT_EQ(minutes, 0);
    EXPECT_EQ(date, 0xFFFF);
    PackedDate first = 0;
    PackedDate last = 0;
    // The range runs from the first to the last selected day, 03-02 to 03-03. With one day left
    // selected, the text is that single date.
    m_source->GetSelectedDateRange(&first, &last);
    EXPECT_EQ(first, archivegen::packedDate(2012, 3, 2));
    EXPECT_EQ(last, archivegen::packedDate(2012, 3, 3));
    EXPECT_EQ(m_source->GetSelectedRangeText(), "2012-03-02 text of to 2012-03-03");
    m_source->SetDaySelected(2, false);
    EXPECT_EQ(m_source->GetSelectedRangeText(), "2012-03-02");
}

}  // namespace
}  // namespace archivesourcetest
