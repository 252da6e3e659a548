// The demo card set opens with the card data source, with its months of days, sessions and detail records.
#include <QProcess>

#include <sqlite3.h>

#include "tests/app/data/charts/ChartFixture.h"
#include "tests/support/ScratchHome.h"
#include "tools/demo-card/DemoCardSet.h"

using namespace charttest;

class DemoCardSetTest : public ChartSourceTest
{
};

TEST_F(DemoCardSetTest, ThreeMonthsOfNightsOpenWithSessionsAndDetailForTheLastNights)
{
    demo::DemoOptions options;
    // Moves the selection start to 2000, well before the demo's first night on 1 April 2012, so
    // that every night falls inside it.
    m_selectFrom = quillon::DateTime(2000, 1, 1);
    ASSERT_TRUE(Open(demo::DemoCardSet(options)));
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(m_source->GetDayCount(), options.nights);
    EXPECT_EQ(m_dataFirstDay, quillon::DateTime(2012, 4, 1));
    EXPECT_EQ(m_dataLastDay, quillon::DateTime(2012, 6, 30));
    // The first and last days give 91 nights (April 30, May 31, June 30), so with these options
    // the bound is 91 * 8 / 10 = 72 in integer division: more than 72 sessions.
    EXPECT_GT(m_source->CardSet().Sessions().size(), static_cast<size_t>(options.nights * 8 / 10));

    // Use varies from night to night; every used night has pressure runs, leak and events.
    std::set<uint16_t> uses;
    int used = 0;
    for (int day = 0; day < options.nights; ++day) {
        int minutes = 0;
        PackedDate date = 0;
        // Each night is selected before its usage is read; the date that GetDayUsage fills in is
        // not checked.
        m_source->SetDaySelected(day, true);
        m_source->GetDayUsage(day, &minutes, &date);
        uses.insert(static_cast<uint16_t>(minutes));
        used += minutes > 0 ? 1 : 0;
    }
    // More than 40 distinct minute counts among the nights shows that the use varies, not only
    // that it is present.
    EXPECT_GT(uses.size(), 40u);
    EXPECT_GT(used, options.nights * 8 / 10);
    EXPECT_FALSE(m_source->GetAvgLeakText().isEmpty());
    EXPECT_FALSE(m_source->GetAvgAHIText().isEmpty());
    EXPECT_FALSE(m_source->GetAvgSpO2Text().isEmpty());

    // The last nights carry detail records: the SpO2 band of the last night has a curve.
    m_source->SetVisibleDayCount(1);
    ASSERT_TRUE(m_source->SelectDayAtRow(0));
    EXPECT_TRUE(m_source->HasDetailData());
    int start = 0;
    int length = 0;
    m_source->GetUsageTimeRange(&start, &length);
    ASSERT_GT(length, 0);
    // The window covers the whole usage range, with both values divided by 60 before they go to
    // SetTimeWindow.
    m_source->SetTimeWindow(start / 60, length / 60);
    platform::RecordingContext dc;
    m_source->DrawSpO2Chart(&dc, 200, 90, 600, 170, 100, 150, 244, false);
    // Only curve calls drawn with a solid, two-wide pen of colour (0, 0, 160) are counted; more
    // than 100 of them counts as a drawn SpO2 curve.
    EXPECT_GT(CurveCalls(dc, platform::Pen::Create(platform::PS_SOLID, 2, platform::RGB(0, 0, 160))).size(), 100);
}

TEST_F(DemoCardSetTest, TheSameSeedWritesTheSameFiles)
{
    demo::DemoOptions options;
    options.nights = 10;
    options.detailNights = 1;
    const auto first = demo::DemoCardSet(options);
    const auto second = demo::DemoCardSet(options);
    EXPECT_EQ(first.user.bytes(), second.user.bytes());
    EXPECT_EQ(first.index->bytes(), second.index->bytes());
    options.seed = 7;
    // Equal options give byte-equal user and index files, while a different seed alone gives a
    // different user file.
    EXPECT_NE(demo::DemoCardSet(options).user.bytes(), first.user.bytes());
}

TEST_F(DemoCardSetTest, TheProgramWritesIntoAFolderAndNeverOverwrites)
{
    const QString program = QStringLiteral("./quillon-demo-card");
    const QString folder = QString::fromStdString((Folder() / "out").string());
    QProcess run;
    run.start(program, {folder, QStringLiteral("--nights"), QStringLiteral("5"), QStringLiteral("--detail-nights"),
                        QStringLiteral("1")});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    for (const char* name : {"DEMO.usr", "DEMO.idx", "DEMO.BPD"})
        EXPECT_TRUE(std::filesystem::exists(Folder() / "out" / name)) << name;
    const auto before = ReadFileBytes(Folder() / "out" / "DEMO.usr");

    // A second run into the same folder, even with default options, exits with 1 and leaves the
    // existing user file byte for byte as it was.
    run.start(program, {folder});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_EQ(ReadFileBytes(Folder() / "out" / "DEMO.usr"), before);

    // A night count that is not a number is wrong usage, which exits with 2.
    run.start(program, {folder, QStringLiteral("--nights"), QStringLiteral("lots")});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 2);
}

TEST_F(DemoCardSetTest, OnRequestTheUserFileJoinsTheRecentFilesOfTheUsersDatabase)
{
    testsupport::ScratchHome home;
    QProcess run;
    run.setWorkingDirectory(QString::fromStdString(Folder().string()));
    // The working directory is the scratch folder here, so the program is named by its absolute
    // path from the test's own directory, and "out" is relative to the scratch folder.
    run.start(QDir::current().absoluteFilePath(QStringLiteral("quillon-demo-card")),
              {QStringLiteral("out"), QStringLiteral("--nights"), QStringLiteral("2"), QStringLiteral("--recent")});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    sqlite3* db = nullptr;
    // The database is opened read-only from the scratch home's data folder, so checking it changes
    // nothing there.
    ASSERT_EQ(sqlite3_open_v2((home.dataFolder() + QStringLiteral("QuillonDB.dll")).toUtf8().constData(), &db,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT FileName FROM rootviewinfo", -1, &query, nullptr), SQLITE_OK);
    QStringList names;
    while (sqlite3_step(query) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
    sqlite3_finalize(query);
    sqlite3_close(db);
    // Exactly one recent file is expected: the relative "out" folder resolved to an absolute path.
    EXPECT_EQ(names, QStringList{QString::fromStdString((Folder() / "out" / "DEMO.usr").string())})
        << "the absolute path of the user file";
}

TEST_F(DemoCardSetTest, HelpPrintsTheUsageAndWrongUsageExitsWithTwo)
{
    const QString folder = QString::fromStdString((Folder() / "out").string());
    struct Case
    {
        QStringList arguments;
        int exitCode;
        bool usageOnStdout;  // else on stderr
    };
    // Every help form exits with 0 and prints the usage on stdout, even after a folder; no
    // arguments, a missing value or an unknown option exits with 2 and prints it on stderr.
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0, true},
        {{QStringLiteral("-h")}, 0, true},
        {{folder, QStringLiteral("--help")}, 0, true},
        {{}, 2, false},
        {{folder, QStringLiteral("--nights")}, 2, false},
        {{folder, QStringLiteral("--colour")}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcess run;
        run.start(QStringLiteral("./quillon-demo-card"), c.arguments);
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), c.exitCode);
        const QByteArray out = run.readAllStandardOutput();
        const QByteArray error = run.readAllStandardError();
        EXPECT_TRUE((c.usageOnStdout ? out : error).startsWith("usage: quillon-demo-card FOLDER"));
        // The other stream stays empty in each case.
        EXPECT_TRUE((c.usageOnStdout ? error : out).isEmpty());
    }
    // No case creates even the output folder.
    EXPECT_FALSE(std::filesystem::exists(Folder() / "out")) << "neither help nor wrong usage writes anything";
}
