// Opening a data file through the frame's request: which source a header gets or "FileError", what a refused
// file or a source that fails to open leaves behind, reopening, and the recent files in the list and database.
#include "OpenFileFixture.h"

#include "CIDataIO.h"
#include "app/globals/LoadingData.h"
#include "app/shell/QuillonPlatformView.h"
#include "app/shell/RecentFiles.h"
#include "app/shell/SourceFactory.h"
#include "platform/clock/Clock.h"
#include "platform/draw/RecordingContext.h"
#include "tests/support/FileBytes.h"
#include "tests/support/archivegen.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <memory>

namespace {

// Each case's path is recorded in the database before it is opened, so the outcomes can tell a
// refusal that leaves the record (Refused) from a source failure that removes it (SourceFailed).
TEST_F(OpenFileTest, TheHeaderChoosesTheSourceOrTheFileIsRefused)
{
    cardgen::CardSet highVersion = ThreeDays();
    // 0x80000000 has the top bit set, so read as a signed 32-bit word it would be negative; the
    // case expects it still to be taken as a card.
    highVersion.user.version(0x80000000);
    cardgen::CardSet exactlyMinimum = ThreeDays();
    // The two truncations sit on either side of the size check: 8192 bytes pass it and reach the
    // card source, which then fails to open, while 8191 bytes are refused before any source is
    // made.
    exactlyMinimum.user.truncate(8192);
    cardgen::CardSet oneShort = ThreeDays();
    oneShort.user.truncate(8191);

    // ArchiveRefused differs from Refused in what is checked: only the message and the recent
    // list, not gIsSDCard or the database record.
    enum class Outcome { Card, Archive, Refused, SourceFailed, ArchiveRefused };
    const struct
    {
        const char* name;
        QString path;
        Outcome outcome;
    } cases[] = {
        {"first card version", Write(ThreeDays(), "card"), Outcome::Card},
        {"card version read unsigned", Write(highVersion, "high"), Outcome::Card},
        {"8192 bytes pass the size check", Write(exactlyMinimum, "minimum"), Outcome::SourceFailed},
        {"8191 bytes", Write(oneShort, "short"), Outcome::Refused},
        {"archive", WriteBytes("archive.usr", HeaderFile(0x83470153, 0x10000003, 44, 20000)), Outcome::Archive},
        // The archive source reads no version above its own.
        {"archive below the card versions",
         WriteBytes("below.usr", HeaderFile(0x83470153, 0x15000000, 44, 20000)), Outcome::ArchiveRefused},
        {"bad magic", WriteBytes("magic.usr", HeaderFile(0x83470154, 0x10000003, 44, 20000)), Outcome::Refused},
        {"bad header size", WriteBytes("size.usr", HeaderFile(0x83470153, 0x10000003, 48, 20000)), Outcome::Refused},
    };
    for (const auto& c : cases) {
        // Each case starts with no open data, so a case that opens nothing cannot pass by leaving
        // the previous case's data in gpData.
        delete gpData;
        gpData = nullptr;
        // Reset so a refused case cannot inherit the 1 that a Card case leaves behind.
        gIsSDCard = 0;
        m_boxes.clear();
        Record(c.path);

        // No follow-up steps, so no registration prompt or view switch adds to m_boxes.
        Open(c.path);
        switch (c.outcome) {
        case Outcome::Card:
            ASSERT_NE(gpData, nullptr) << c.name;
            EXPECT_EQ(gpData->IsSDCard(), 1) << c.name;
            EXPECT_EQ(gpData->GetDayCount(), 3) << c.name;
            EXPECT_EQ(gIsSDCard, 1) << c.name;
            EXPECT_TRUE(m_boxes.empty()) << c.name;
            EXPECT_TRUE(DatabaseFiles().contains(c.path)) << c.name;
            EXPECT_EQ(ListedFiles().value(0), c.path) << c.name << ": an opened file goes to the top";
            ASSERT_NE(gLoadingDlg, nullptr);
            EXPECT_EQ(gLoadingDlg->Position(), gLoadingDlg->Range()) << c.name << ": the loading went to its end";
            EXPECT_GT(gLoadingDlg->Range(), 0) << c.name;
            EXPECT_FALSE(gLoadingDlg->isVisible()) << c.name;
            // Resetting the bar means the next Card case's Position == Range check proves its own
            // loading ran to the end, not the previous one's.
            gLoadingDlg->OnSetPos(0);
            break;
        case Outcome::Archive:
            ASSERT_NE(gpData, nullptr) << c.name;
            EXPECT_EQ(gpData->IsSDCard(), 0) << c.name;
            // The source reports the version word that HeaderFile wrote at offset 4.
            EXPECT_EQ(gpData->GetFormatVersion(), 0x10000003u) << c.name;
            // HeaderFile fills everything past the 44-byte header with zeros, so the 20000-byte
            // file holds no days.
            EXPECT_EQ(gpData->GetDayCount(), 0) << c.name << ": a file of a header alone";
            EXPECT_EQ(gIsSDCard, 0) << c.name;
            EXPECT_TRUE(m_boxes.empty()) << c.name;
            EXPECT_TRUE(DatabaseFiles().contains(c.path)) << c.name;
            EXPECT_EQ(ListedFiles().value(0), c.path) << c.name;
            break;
        case Outcome::ArchiveRefused:
            EXPECT_EQ(gpData, nullptr) << c.name;
            EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Not a data file")}) << c.name;
            EXPECT_FALSE(ListedFiles().contains(c.path)) << c.name;
            break;
        case Outcome::Refused:
            EXPECT_EQ(gpData, nullptr) << c.name;
            EXPECT_EQ(gIsSDCard, 0) << c.name;
            EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Not a data file")}) << c.name;
            // A header refusal happens before any source is made, and the database keeps the
            // record that Record wrote.
            EXPECT_TRUE(DatabaseFiles().contains(c.path)) << c.name << ": a refused file stays recorded";
            break;
        case Outcome::SourceFailed:
            EXPECT_EQ(gpData, nullptr) << c.name;
            EXPECT_EQ(gIsSDCard, 0) << c.name;
            EXPECT_FALSE(m_boxes.empty()) << c.name << ": the source says why";
            // A source that fails to open takes its file out of both the database and the recent
            // list.
            EXPECT_FALSE(DatabaseFiles().contains(c.path)) << c.name;
            EXPECT_FALSE(ListedFiles().contains(c.path)) << c.name;
            break;
        }
    }
}

// An archive of an older version is written anew by its open: the file as it was stays beside it under a name of
// its own, which no later backup replaces, and the user is told where.
TEST_F(OpenFileTest, AFileWrittenAnewByItsOpenIsKeptAsItWasAndTheUserToldWhere)
{
    // The %s in this text is replaced by the path of the kept copy, as the expected message shows.
    gLanguageMap["UpgradeKept"] = QStringLiteral("Kept as %s");
    archivegen::ArchiveFile file;
    file.version = archivegen::kVersion2;
    archivegen::Day night;
    night.day = 1;
    night.runs({{10, 200}});
    file.days = {night};
    file.runningDay = archivegen::RunningDay::unsummarised(2012, 3, 5);
    const std::vector<uint8_t> bytes = file.build().bytes;
    const QString path = WriteBytes(QStringLiteral("older.USR"), bytes);
    // The fixed clock sets the kept copy's name: 2012-07-01 13:45:30 gives the suffix
    // .20120701-134530.old.
    const platform::ScopedClock clock(QDateTime(QDate(2012, 7, 1), QTime(13, 45, 30)));

    Open(path);
    ASSERT_NE(gpData, nullptr);
    EXPECT_EQ(gIsSDCard, 0);
    const QString kept = path + QStringLiteral(".20120701-134530.old");
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Kept as ") + kept});
    EXPECT_EQ(ReadFileBytes(kept.toStdString()), bytes);
    // The bytes at the original path differ from the ones written, so the open rewrote the file
    // there.
    EXPECT_NE(ReadFileBytes(path.toStdString()), bytes);
    // Exactly two files match older.USR*, so the open kept no copy besides the one it reported.
    EXPECT_EQ(QDir(m_files.path()).entryList({QStringLiteral("older.USR*")}, QDir::Files),
              (QStringList{QStringLiteral("older.USR"), QStringLiteral("older.USR.20120701-134530.old")}));
}

TEST_F(OpenFileTest, ARefusedFileLeavesTheOpenDataAndTheViewAsTheyWere)
{
    m_frame->SetViewFactory(VIEW_DAILY, [](QWidget* frame) { return new DailyViewStandIn(frame); });
    // followUp 1 makes the frame switch to the daily view, which the next lines take as the state
    // to keep.
    Open(Write(ThreeDays(), "card"), 1);
    CIDataIO* opened = gpData;
    ASSERT_NE(opened, nullptr);
    CView* view = m_frame->ActiveView();
    ASSERT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);

    // The window the user chose for the open data, to be loaded at its next reopen.
    gSelectFrom = quillon::DateTime(2012, 3, 4);
    gSelectTo = quillon::DateTime(2012, 3, 5);
    cardgen::CardSet oneShort = ThreeDays();
    oneShort.user.truncate(8191);
    // Three ways to be refused: a card one byte below the size check, a bad magic word, and a
    // folder given as the file.
    for (const QString& refused : {Write(oneShort, "short"),
                                   WriteBytes("magic.usr", HeaderFile(0x83470154, 0x10000003, 44, 20000)),
                                   m_files.path()}) {
        m_boxes.clear();
        Open(refused, 1);
        EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Not a data file")}) << refused.toStdString();
        // The same pointer, so the refused open neither closed nor replaced the open data.
        EXPECT_EQ(gpData, opened);
        EXPECT_EQ(gIsSDCard, 1);
        EXPECT_EQ(m_frame->ActiveView(), view);
        EXPECT_EQ(gSelectFrom, quillon::DateTime(2012, 3, 4));
        EXPECT_EQ(gSelectTo, quillon::DateTime(2012, 3, 5));
    }
    // A file whose folder has gone is not called damaged: the message says it cannot be found, and names it.
    m_boxes.clear();
    // The folder "gone" is never made, so the path names a file that does not exist.
    const QString gone = m_files.filePath(QStringLiteral("gone/missing.usr"));
    Open(gone, 1);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, gLanguageMap["NotOpenFileTip"]);
    EXPECT_EQ(m_boxes[0].text.toStdString(), "file not found: " + gone.toStdString());
    EXPECT_EQ(gpData, opened);
    EXPECT_EQ(m_frame->ActiveView(), view);

    // The kept data is still usable: it reports its days, and drawing its day list records calls
    // into the recording context.
    EXPECT_EQ(gpData->GetDayCount(), 3);
    platform::RecordingContext dc;
    EXPECT_TRUE(gpData->DrawDayList(&dc, 10, 10, 600, 16, 24, 0, 3, false, 400, false));
    EXPECT_FALSE(dc.calls().isEmpty());
}

TEST_F(OpenFileTest, ASourceThatFailsToOpenIsDroppedAndTheHomeViewShows)
{
    m_frame->SetViewFactory(VIEW_DAILY, [](QWidget* frame) { return new DailyViewStandIn(frame); });
    const QString good = Write(ThreeDays(), "card");
    Open(good, 1);
    ASSERT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);

    cardgen::CardSet broken = ThreeDays();
    broken.user.headerWord(24, 100);  // the patient record's offset names no patient record
    const QString path = Write(broken, "broken");
    // Recorded first, so the later checks show that the failed open removed it from the database.
    Record(path);
    m_boxes.clear();
    // Open returns the request after the send, so the test can read the followUp that the frame
    // cleared.
    const _FrameRequest request = Open(path, 1);
    EXPECT_EQ(request.followUp, 0) << "the sender learns that nothing follows";
    EXPECT_EQ(gpData, nullptr);
    EXPECT_EQ(gIsSDCard, 0);
    EXPECT_EQ(m_frame->CurrentViewId(), VIEW_HOME);
    EXPECT_NE(dynamic_cast<CQuillonPlatformView*>(m_frame->ActiveView()), nullptr);
    EXPECT_EQ(m_boxes.size(), 1u) << "the source's own message, and no follow-up prompt";
    // Only the good file is left: the broken one's record was removed, and the list was refilled
    // to match.
    EXPECT_EQ(DatabaseFiles(), QStringList{good});
    EXPECT_EQ(ListedFiles(), QStringList{good});
}

TEST_F(OpenFileTest, ReopeningClosesFirstAndAFailedReopenIsHandledLikeAFailedOpen)
{
    const QString path = Write(ThreeDays(), "card");
    Open(path);
    ASSERT_NE(gpData, nullptr);
    CIDataIO* opened = gpData;

    // A reopen request needs only its code; it carries no path.
    _FrameRequest reopen;
    reopen.code = FRAME_REQ_REOPEN;
    platform::SendMessage(m_frame, WM_FRAME_REQUEST, 0, reinterpret_cast<intptr_t>(&reopen));
    // After the reopen the test checks only that gpData holds the same pointer value and still has
    // three days.
    EXPECT_EQ(gpData, opened);
    EXPECT_EQ(gpData->GetDayCount(), 3);

    Open(QString());  // an open request without a path opens the current file again
    ASSERT_NE(gpData, nullptr);
    EXPECT_EQ(gpData->GetDayCount(), 3);
    EXPECT_EQ(DatabaseFiles(), QStringList{path}) << "the file opened is recorded, not an empty name";

    cardgen::CardSet broken = ThreeDays();
    broken.user.headerWord(24, 100);
    // Writing under the same name gives the same path, so the next reopen reads the broken header.
    ASSERT_EQ(Write(broken, "card"), path);
    m_boxes.clear();
    platform::SendMessage(m_frame, WM_FRAME_REQUEST, 0, reinterpret_cast<intptr_t>(&reopen));
    EXPECT_EQ(gpData, nullptr);
    EXPECT_EQ(m_boxes.size(), 1u);
    // A failed reopen removes the file's record, as a failed open does, leaving the database
    // empty.
    EXPECT_TRUE(DatabaseFiles().isEmpty());
}

TEST_F(OpenFileTest, DoubleClickingARecentFileOnTheHomePageOpensIt)
{
    const QString older = Write(ThreeDays(), "older");
    const QString newer = Write(ThreeDays(), "newer");
    {
        // Separate clocks give the two records different times; the later one, newer, is listed
        // first.
        platform::ScopedClock yesterday(QDateTime(QDate(2024, 5, 1), QTime(20, 0)));
        Record(older);
    }
    {
        platform::ScopedClock lastNight(QDateTime(QDate(2024, 5, 1), QTime(21, 0)));
        Record(newer);
    }
    platform::ScopedClock today(QDateTime(QDate(2024, 5, 2), QTime(9, 0)));
    m_frame->FillRecentFiles();
    ShowRecentFiles(gRecentFileList);
    ASSERT_EQ(ListedFiles(), (QStringList{newer, older}));

    // Row 1 is the older file, so the double-click opens the file that was not at the top.
    emit gRecentFileList->cellDoubleClicked(1, 0);
    ASSERT_NE(gpData, nullptr);
    EXPECT_EQ(gpData->GetDayCount(), 3);
    EXPECT_EQ(m_frame->GetFilePath(), older);
    // The opened file moves to the top of the list.
    EXPECT_EQ(ListedFiles(), (QStringList{older, newer}));
    EXPECT_EQ(m_frame->CurrentViewId(), VIEW_DAILY) << "the opened file shows in the daily view";
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(OpenFileTest, DoubleClickingARecentFileThatWasMovedNamesTheFileNotFound)
{
    const QString path = Write(ThreeDays(), "Demo Patient");
    Record(path);
    m_frame->FillRecentFiles();
    ShowRecentFiles(gRecentFileList);
    ASSERT_EQ(ListedFiles(), QStringList{path});
    // The list still shows the old path, which now names no file.
    ASSERT_TRUE(QFile::rename(path, m_files.filePath(QStringLiteral("moved.usr"))));

    emit gRecentFileList->cellDoubleClicked(0, 0);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, gLanguageMap["NotOpenFileTip"]);
    EXPECT_EQ(m_boxes[0].text.toStdString(), "file not found: " + path.toStdString()) << "as the card source says it";
    EXPECT_EQ(m_boxes[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(gpData, nullptr);
}

TEST_F(OpenFileTest, ARequestFromAWorkerIsHandledOnTheFramesThreadBeforeTheWorkerGoesOn)
{
    const QString path = Write(ThreeDays(), "card");
    QThread* madeOn = nullptr;
    // The maker records the thread it runs on, to show where the frame made the source.
    m_frame->SetSourceMaker([&madeOn](DataFileKind kind) {
        madeOn = QThread::currentThread();
        return MakeDataSource(kind);
    });
    CIDataIO* openWhenTheSendReturned = nullptr;
    // The device plug-in's download worker asks for the file it wrote.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        _FrameRequest request;
        request.code = FRAME_REQ_OPEN_FILE;
        request.param1 = request.param2 = 1;
        request.path = path;
        platform::SendMessage(m_frame, WM_FRAME_REQUEST, 0, reinterpret_cast<intptr_t>(&request));
        openWhenTheSendReturned = gpData;
    }));
    worker->start();
    // Processing events between the 10 ms waits lets the frame's thread handle the request while
    // the worker is blocked in its send; a plain wait would leave the request unhandled.
    while (!worker->wait(10))
        QCoreApplication::processEvents();
    // The source was made on the test's own thread, not on the worker.
    EXPECT_EQ(madeOn, QThread::currentThread());
    ASSERT_NE(openWhenTheSendReturned, nullptr);
    // gpData was already set when the worker's send returned, so the open finished before the
    // worker went on.
    EXPECT_EQ(openWhenTheSendReturned, gpData);
    EXPECT_EQ(gpData->GetDayCount(), 3);
}

}  // namespace
