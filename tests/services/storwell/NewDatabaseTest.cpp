// What a new, empty settings database gives, and what the first writes store.
#include "SettingsFile.h"

#include <functional>

namespace {

using NewDatabaseTest = SettingsFileTest;

// Joins the five flags in a fixed order, so one comparison checks them all. For example, scroll
// shown and the rest off gives "1 0 0 0 0".
QString Flags(const SystemSettings& s)
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(s.isShowScroll).arg(s.isShowInvalid).arg(s.isOpenedFile).arg(s.isHideFileDialog).arg(s.ishPa);
}

TEST_F(NewDatabaseTest, ReadersGiveTheirDefaults)
{
    // Each reader turns its result into text, so numbers, strings and pointer states share one
    // comparison.
    struct Case
    {
        const char* what;
        std::function<QString(DBClass&)> read;
        QString expected;
    };
    const QString dataFolder = home.dataFolder();
    // The cases run in order on the same object. The two detection-row cases rely on the
    // GetAutoDetect call between them.
    const std::vector<Case> cases{
        {"settings flags: scroll shown, the rest off",
         [](DBClass& d) { SystemSettings s; d.GetSystemSettings(&s); return Flags(s); }, QStringLiteral("1 0 0 0 0")},
        {"settings folder for copies",
         [](DBClass& d) { SystemSettings s; d.GetSystemSettings(&s); return s.dirpath; }, dataFolder + "Files/"},
        {"settings language and temporary file keep the caller's values",
         [](DBClass& d) {
             // The caller's language and temporary file are set beforehand to show that a reader
             // with no table leaves them alone.
             SystemSettings s;
             s.language = QStringLiteral("german.la");
             s.tempFile = QStringLiteral("/tmp/kept.usr");
             d.GetSystemSettings(&s);
             return s.language + u'|' + s.tempFile;
         },
         QStringLiteral("german.la|/tmp/kept.usr")},
        {"port settings: rate and time-out zeroed, texts kept",
         [](DBClass& d) {
             // Non-zero numbers and a text are set first, so the expected "0 0 kept" proves the
             // numbers are zeroed and the text is untouched.
             PortSettings p;
             p.baud = 7;
             p.ctimeout = 9;
             p.comIndex = QStringLiteral("kept");
             d.ReadConfig(&p);
             return QStringLiteral("%1 %2 %3").arg(p.baud).arg(p.ctimeout).arg(p.comIndex);
         },
         QStringLiteral("0 0 kept")},
        {"baud list is an empty list",
         [](DBClass& d) {
             std::vector<QString>* list = nullptr;
             d.GetBaudList(&list);
             // "null" tells a null pointer apart from an empty list, which prints as "0".
             const QString shown = list ? QString::number(list->size()) : QStringLiteral("null");
             d.FreeBaudList(list);
             return shown;
         },
         QStringLiteral("0")},
        {"no baud rate listed", [](DBClass& d) { return QString::number(d.HasBaud(9600)); }, QStringLiteral("0")},
        {"file list leaves the pointer null",
         [](DBClass& d) {
             // Unlike the baud list, this reader allocates nothing when there is no data.
             std::vector<RootViewItem>* list = nullptr;
             d.GetFileList(&list);
             return list ? QStringLiteral("set") : QStringLiteral("null");
         },
         QStringLiteral("null")},
        {"file count", [](DBClass& d) { return QString::number(d.GetFileCount()); }, QStringLiteral("0")},
        {"detection rows before the first detection call",
         [](DBClass& d) { return QString::number(d.GetComInfoCount()); }, QStringLiteral("0")},
        {"detection flag is on", [](DBClass& d) { return QString::number(d.GetAutoDetect()); }, QStringLiteral("1")},
        {"detection rows after the first detection call",
         [](DBClass& d) { return QString::number(d.GetComInfoCount()); }, QStringLiteral("1")},
    };
    // The case's description is streamed so a failure names the reader.
    for (const Case& c : cases)
        EXPECT_EQ(c.read(*db), c.expected) << c.what;

    // Of all the readers only the detection flag writes its default.
    EXPECT_EQ(cli(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table';")),
              QStringList{QStringLiteral("cominfo")});
}

TEST_F(NewDatabaseTest, FirstWritesStoreWhatTheCallerAsked)
{
    // isOpenedFile and isHideFileDialog are left at their defaults and must read back as 0.
    SystemSettings asked;
    asked.language = QStringLiteral("french.la");
    asked.isShowScroll = 0;
    asked.isShowInvalid = 1;
    asked.dirpath = QStringLiteral("/srv/copies/");
    asked.ishPa = 1;
    ASSERT_TRUE(db->SetSystemSettings(asked));
    SystemSettings read;
    ASSERT_TRUE(db->GetSystemSettings(&read));
    EXPECT_EQ(Flags(read), QStringLiteral("0 1 0 0 1"));
    EXPECT_EQ(read.dirpath, QStringLiteral("/srv/copies/"));
    EXPECT_EQ(read.language, QStringLiteral("french.la"));

    // Switching the flag off and on again must still leave a single cominfo row.
    ASSERT_TRUE(db->SetAutoDetect(0));
    EXPECT_EQ(db->GetAutoDetect(), 0);
    ASSERT_TRUE(db->SetAutoDetect(1));
    EXPECT_EQ(db->GetAutoDetect(), 1);
    // The tool runs both statements, one output line each. This shows the setters update one row
    // rather than adding rows.
    EXPECT_EQ(cli(QStringLiteral("SELECT count(*) FROM velksystem; SELECT count(*) FROM cominfo;")),
              (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
}

TEST_F(NewDatabaseTest, FirstPortSetterFillsTheOtherColumnsWithItsDefault)
{
    struct Case
    {
        const char* what;
        std::function<bool(DBClass&)> write;
        QString row;  // comIndex|baud|ctimeout|dirpath|viewflag|email|sender
    };
    // The tool prints a NULL as nothing, so "null" in a row is stored text. The first four setters
    // write the text null into unset text columns. The folder and view-flag setters leave those
    // columns empty.
    const std::vector<Case> cases{
        {"port name", [](DBClass& d) { return d.SetComIndex(QStringLiteral("ttyUSB0")); },
         QStringLiteral("ttyUSB0|0|0|null|0|null|null")},
        {"baud rate", [](DBClass& d) { return d.SetBaud(115200); }, QStringLiteral("null|115200|0|null|0|null|null")},
        {"time-out", [](DBClass& d) { return d.SetTimeout(3); }, QStringLiteral("null|0|3|null|0|null|null")},
        {"mail", [](DBClass& d) { return d.SetMailInfo(QStringLiteral("a@b.org"), QStringLiteral("Ann")); },
         QStringLiteral("null|0|0|null|0|a@b.org|Ann")},
        {"folder", [](DBClass& d) { return d.SetDirPath(QStringLiteral("/data")); }, QStringLiteral("|0|0|/data|0||")},
        {"view flag", [](DBClass& d) { return d.SetViewFlag(true); }, QStringLiteral("|0|0||1||")},
    };
    for (const Case& c : cases) {
        // Dropping the table makes each setter the first write, the one that creates the row.
        rawExec(QStringLiteral("DROP TABLE IF EXISTS config;"));
        ASSERT_TRUE(c.write(*db)) << c.what;
        EXPECT_EQ(cli(QStringLiteral("SELECT comIndex, baud, ctimeout, dirpath, viewflag, email, sender FROM config;")),
                  QStringList{c.row})
            << c.what;
    }

    // Later setters change only their own columns of the one row, and the reader sees them all.
    ASSERT_TRUE(db->SetComIndex(QStringLiteral("ttyACM1")));
    // These run after the view-flag case, so the row already exists and only these columns change.
    ASSERT_TRUE(db->SetBaud(9600));
    ASSERT_TRUE(db->SetTimeout(5));
    PortSettings read;
    ASSERT_TRUE(db->ReadConfig(&read));
    EXPECT_EQ(read.comIndex, QStringLiteral("ttyACM1"));
    EXPECT_EQ(read.baud, 9600);
    EXPECT_EQ(read.ctimeout, 5);
    // The folder was never set since the last drop, so it reads back empty.
    EXPECT_EQ(read.dirpath, QString());
    EXPECT_EQ(cli(QStringLiteral("SELECT count(*) FROM config;")), QStringList{QStringLiteral("1")});
}

TEST_F(NewDatabaseTest, BaudListKeepsEachRateOnceAndDeletingTheChosenRateClearsIt)
{
    ASSERT_TRUE(db->AddBaud(9600));
    // A second AddBaud of the same rate succeeds but adds no row, as the two-entry list below
    // shows.
    ASSERT_TRUE(db->AddBaud(9600));
    ASSERT_TRUE(db->AddBaud(115200));
    std::vector<QString>* list = nullptr;
    ASSERT_TRUE(db->GetBaudList(&list));
    ASSERT_NE(list, nullptr);
    // Rates come back as text, in the order they were added.
    EXPECT_EQ(*list, (std::vector<QString>{QStringLiteral("9600"), QStringLiteral("115200")}));
    db->FreeBaudList(list);
    EXPECT_TRUE(db->HasBaud(115200));

    // Making 115200 the chosen rate sets up the case where deleting it resets the port settings.
    ASSERT_TRUE(db->SetBaud(115200));
    ASSERT_TRUE(db->DeleteBaud(9600));  // not the chosen rate: the port settings keep theirs
    PortSettings read;
    db->ReadConfig(&read);
    EXPECT_EQ(read.baud, 115200);

    ASSERT_TRUE(db->DeleteBaud(115200));
    db->ReadConfig(&read);
    // Deleting the chosen rate sets the stored rate to 0 rather than leaving a rate that is no
    // longer listed.
    EXPECT_EQ(read.baud, 0);
    EXPECT_FALSE(db->HasBaud(115200));
}

}  // namespace
