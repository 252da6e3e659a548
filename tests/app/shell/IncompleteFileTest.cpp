// A data file cut short opens with what it still holds, and the user is told once, as the file opens from the home
// page, that it is incomplete and what is missing. Both kinds of file: the demo archive and the demo card set,
// each cut at points that lose different parts of it.
#include "OpenFileFixture.h"

#include "CIDataIO.h"
#include "app/shell/RecentFiles.h"
#include "platform/clock/Clock.h"
#include "tools/demo-card/DemoArchive.h"
#include "tools/demo-card/DemoCardSet.h"
#include "tests/support/FileBytes.h"
#include "tests/support/archivegen.h"

#include <QDir>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kIncomplete = "The file is incomplete.";
constexpr const char* kDaysMissing = "Missing: days.";
constexpr const char* kDetailMissing = "Missing: detail.";

class IncompleteFileTest : public OpenFileTest
{
protected:
    void SetUp() override
    {
        OpenFileTest::SetUp();
        gLanguageMap["FileIncomplete"] = QString::fromLatin1(kIncomplete);
        gLanguageMap["FileIncompleteDays"] = QString::fromLatin1(kDaysMissing);
        gLanguageMap["FileIncompleteDetail"] = QString::fromLatin1(kDetailMissing);
        m_answer = [](const platform::MessageBoxRequest&) { return platform::IDCANCEL; };
    }

    // The demo archive in a folder of its own, cut to `size` bytes when given.
    QString DemoArchive(const std::string& folder, std::optional<uint64_t> size) const
    {
        const std::filesystem::path path = Folder(folder) / "DEMO.USR";
        demo::DemoArchive({}).write(path);
        if (size)
            std::filesystem::resize_file(path, *size);
        return QString::fromStdString(path.string());
    }
    // The demo archive in a folder of its own with the bits `flip` of the byte at `at` flipped, and those of
    // `alsoFlipped` (byte, bits) too.
    QString FlippedDemoArchive(const std::string& folder, size_t at, uint8_t flip,
                               const std::vector<std::pair<size_t, uint8_t>>& alsoFlipped = {}) const
    {
        const QString path = DemoArchive(folder, std::nullopt);
        std::vector<uint8_t> bytes = ReadFileBytes(path.toStdString());
        bytes[at] ^= flip;
        for (const auto& [byte, bits] : alsoFlipped)
            bytes[byte] ^= bits;
        EXPECT_TRUE(archivegen::writeFile(path.toStdString(), bytes));
        return path;
    }
    // The demo card set in a folder of its own, the file of this extension cut to `size` bytes when given (counted
    // back from its end when `fromEnd`).
    QString DemoCardSet(const std::string& folder, const std::string& extension, std::optional<uint64_t> size,
                        bool fromEnd = false) const
    {
        const std::filesystem::path user = demo::DemoCardSet({}).write(Folder(folder), "DEMO");
        if (size) {
            std::filesystem::path cut = user;
            cut.replace_extension(extension);
            std::filesystem::resize_file(cut, fromEnd ? std::filesystem::file_size(cut) - *size : *size);
        }
        return QString::fromStdString(user.string());
    }

    // Opens the file as the user does: from the list of recent files on the home page, where it is the newest.
    void OpenFromHomePage(const QString& path)
    {
        m_frame->OnSwitchView(VIEW_HOME);
        platform::ScopedClock later(QDateTime(QDate(2024, 5, 1), QTime(8, 0)).addSecs(++m_opened * 60));
        Record(path);
        m_frame->FillRecentFiles();
        ShowRecentFiles(gRecentFileList);
        ASSERT_FALSE(ListedFiles().isEmpty());
        ASSERT_EQ(ListedFiles().front(), path);
        emit gRecentFileList->cellDoubleClicked(0, 0);
    }

    // The texts of the boxes that told the user of an incomplete file.
    std::vector<std::string> IncompleteNotices() const
    {
        std::vector<std::string> notices;
        for (const QString& text : BoxTexts())
            if (text.startsWith(QString::fromLatin1(kIncomplete)))
                notices.push_back(text.toStdString());
        return notices;
    }

    // Whether the last day of the open file has detail data, as the daily view asks when it opens that day.
    static bool LastDayHasDetail()
    {
        const int days = gpData->GetDayCount();
        gpData->SetVisibleDayCount(1);
        gpData->SetFirstVisibleDay(days - 1);
        return gpData->SelectDayAtRow(0) && gpData->HasDetailData();
    }

private:
    std::filesystem::path Folder(const std::string& name) const
    {
        const std::filesystem::path folder = std::filesystem::path(m_files.path().toStdString()) / name;
        std::filesystem::create_directories(folder);
        return folder;
    }

    int m_opened = 0;
};

std::string Notice(bool days, bool detail)
{
    std::string text = kIncomplete;
    if (days)
        text += std::string("\n") + kDaysMissing;
    if (detail)
        text += std::string("\n") + kDetailMissing;
    return text;
}

TEST_F(IncompleteFileTest, AFileCutShortOpensWithWhatItHoldsAndSaysOnceWhatIsMissing)
{
    // The demo archive: the header, the patient and device blocks, each stored day's channel blocks and entry
    // (91 days, up to byte 24,563), the day list (9 bytes), the running day (7,699), the device memory copy
    // (24,581), the running day's detail block (270,011: 9,000 records) and the directory (12) at the end.
    constexpr uint64_t kArchiveSize = 326875;
    constexpr uint64_t kDayListAt = 24563;
    constexpr uint64_t kDetailBlockAt = 56852;
    const struct
    {
        const char* name;
        QString path;
        int days;                  // in the day list
        bool lastDayHasDetail;
        std::optional<std::string> notice;  // nothing when the file is whole
    } cases[] = {
        {"whole archive", DemoArchive("archive-whole", std::nullopt), 92, true, std::nullopt},
        // The directory is cut off: its detail block is found right after the memory copy all the same.
        {"archive 5 bytes short", DemoArchive("archive-5", kArchiveSize - 5), 92, true, Notice(false, false)},
        // The detail block is cut: its 1,437 whole records in the file are the running day's.
        {"archive cut at 100,000", DemoArchive("archive-100000", 100000), 92, true, Notice(false, true)},
        {"archive cut inside the detail block's head", DemoArchive("archive-detail-head", kDetailBlockAt + 5), 92,
         false, Notice(false, true)},
        {"archive cut inside the memory copy", DemoArchive("archive-copy", 40000), 92, false, Notice(false, true)},
        // The running day is gone, the stored days are found without the day list.
        {"archive cut inside the running day", DemoArchive("archive-running", kDayListAt + 9 + 100), 91, false,
         Notice(true, false)},
        {"archive cut just before its day list", DemoArchive("archive-list", kDayListAt), 91, false,
         Notice(true, false)},
        {"archive cut among its day entries", DemoArchive("archive-entries", 12000), 42, false,
         Notice(true, false)},
        // One bit of the header: the damage is told, every day is shown with the running day and its detail.
        {"archive whose patient pointer is flipped", FlippedDemoArchive("archive-patient", 24, 0x01), 92, true,
         Notice(false, false)},
        {"archive whose last day reads a month later", FlippedDemoArchive("archive-last-day", 33, 0x01), 92, true,
         Notice(false, false)},
        {"archive whose version reads the older one", FlippedDemoArchive("archive-version", 4, 0x01), 92, true,
         Notice(false, false)},
        {"archive whose magic is a bit off", FlippedDemoArchive("archive-magic", 2, 0x10), 92, true,
         Notice(false, false)},
        {"archive whose header size is a bit off", FlippedDemoArchive("archive-size", 13, 0x01), 92, true,
         Notice(false, false)},
        {"archive whose version reads a far later one", FlippedDemoArchive("archive-later", 7, 0x80), 92, true,
         Notice(false, false)},
        // A broken link and a night's list head hit at once: every night is shown, its lists lost and told.
        {"archive whose link of 05-22 and a list head of 06-25 are flipped",
         FlippedDemoArchive("archive-two-flips", 14413, 0x04, {{23020, 0x40}}), 92, true, Notice(true, false)},
        // A night whose month reads 13 cannot be shown: it is left out, and told.
        {"archive whose night of 05-11 reads month 13", FlippedDemoArchive("archive-month-13", 11574, 0x01), 91,
         true, Notice(true, false)},
        {"whole card set", DemoCardSet("card-whole", ".usr", std::nullopt), 91, true, std::nullopt},
        {"card user file cut among its days", DemoCardSet("card-usr-20000", ".usr", 20000), 8, false,
         Notice(true, false)},
        {"card user file a byte short", DemoCardSet("card-usr-1", ".usr", 1, true), 91, true, Notice(true, false)},
        {"card detail file cut in half", DemoCardSet("card-bpd-half", ".BPD", 11182080), 91, false,
         Notice(false, true)},
        {"card index cut inside its last session", DemoCardSet("card-idx", ".idx", 100, true), 91, false,
         Notice(false, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        OpenFromHomePage(c.path);
        ASSERT_NE(gpData, nullptr) << "the file opens with what it holds";
        EXPECT_EQ(m_frame->GetFilePath().toStdString(), c.path.toStdString());
        EXPECT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
        EXPECT_EQ(gpData->GetDayCount(), c.days);
        const std::vector<std::string> expected = c.notice ? std::vector{*c.notice} : std::vector<std::string>{};
        EXPECT_EQ(IncompleteNotices(), expected);

        // Opened again with another window of days, as the daily view does, the file says nothing more.
        m_boxes.clear();
        _FrameRequest reopen;
        reopen.code = FRAME_REQ_REOPEN;
        reopen.param1 = 1;
        reopen.param2 = 1;
        platform::SendMessage(m_frame, WM_FRAME_REQUEST, 0, reinterpret_cast<intptr_t>(&reopen));
        ASSERT_NE(gpData, nullptr);
        EXPECT_EQ(gpData->GetDayCount(), c.days);
        EXPECT_TRUE(IncompleteNotices().empty());
        EXPECT_EQ(LastDayHasDetail(), c.lastDayHasDetail);
    }
}

}  // namespace
