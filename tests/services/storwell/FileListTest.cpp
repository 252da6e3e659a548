// The list of recently opened files: names, opening times, order and removal.
#include "SettingsFile.h"

#include "platform/clock/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

namespace {

using FileListTest = SettingsFileTest;

// Copies the list out of the vector GetFileList points to, then hands the pointer back to
// FreeFileList; a null pointer, as an empty list gives, yields an empty vector.
std::vector<RootViewItem> List(DBClass& db)
{
    std::vector<RootViewItem>* list = nullptr;
    EXPECT_TRUE(db.GetFileList(&list));
    std::vector<RootViewItem> items = list ? *list : std::vector<RootViewItem>{};
    db.FreeFileList(list);
    return items;
}

QStringList Names(const std::vector<RootViewItem>& items)
{
    QStringList names;
    for (const RootViewItem& item : items)
        names << item.FileName;
    return names;
}

TEST_F(FileListTest, AddingTrimsTheNameInPlaceKeepsDuplicatesAndListsInOrderOfAdding)
{
    QString padded = QStringLiteral("  \t/data/b.usr  ");
    ASSERT_TRUE(db->AddFile(&padded));
    // AddFile trims the caller's string itself; a name of only blanks still returns true but adds
    // no entry, so the count stays 1.
    EXPECT_EQ(padded, QStringLiteral("/data/b.usr"));
    QString blanks = QStringLiteral("   ");
    ASSERT_TRUE(db->AddFile(&blanks));
    EXPECT_EQ(db->GetFileCount(), 1);

    // More entries than the home view shows: the database keeps and lists them all.
    QStringList added{QStringLiteral("/data/b.usr")};
    for (int i = 0; i < 12; ++i) {
        // QChar(u'z' - i) gives names z down to o for i = 0 to 11, so the listed order cannot come
        // from sorting by name.
        QString name = QStringLiteral("/data/%1.usr").arg(QChar(u'z' - i));
        ASSERT_TRUE(db->AddFile(&name));
        added << name;
    }
    QString again = QStringLiteral("/data/b.usr");
    // The same name added again becomes a second entry, making 1 + 12 + 1 = 14.
    ASSERT_TRUE(db->AddFile(&again));
    added << again;

    const std::vector<RootViewItem> items = List(*db);
    EXPECT_EQ(Names(items), added);
    EXPECT_EQ(db->GetFileCount(), 14);
    // Listed times always have a four-digit year and two-digit fields, whatever form is stored.
    const QRegularExpression listedTime(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)"));
    for (const RootViewItem& item : items)
        EXPECT_TRUE(listedTime.match(item.FileDate).hasMatch()) << item.FileDate.toStdString();
    // Ids grow in order of adding.
    EXPECT_LT(items.front().id, items.back().id);
}

TEST_F(FileListTest, StoredTimesAreListedZeroPaddedAndUnreadableOnesAreLeftOut)
{
    QString first = QStringLiteral("first");
    ASSERT_TRUE(db->AddFile(&first));  // creates the table
    // The rows are written directly, bypassing AddFile, with times in various forms; the row
    // AddFile made is deleted first.
    rawExec(QStringLiteral("DELETE FROM rootviewinfo;"
                           "INSERT INTO rootviewinfo(FileName, FileDate) VALUES"
                           "('march', '2012-3-7 9:5:0'), ('garbage', 'yesterday'), ('broken', '0-0-0 -1:-1:-1'),"
                           "('short', '2012-3-7 9:5'), ('blanks', ' 2013-12-31   23:59:59'), ('feb30', '2012-2-30 1:1:1');"));

    const std::vector<RootViewItem> items = List(*db);
    // Only march and blanks parse: garbage is no time, broken has negative fields, short lacks
    // seconds and feb30 names no real date, while extra blanks around and between the parts are
    // tolerated.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].FileName, QStringLiteral("march"));
    EXPECT_EQ(items[0].FileDate, QStringLiteral("2012-03-07 09:05:00"));
    EXPECT_EQ(items[1].FileName, QStringLiteral("blanks"));
    EXPECT_EQ(items[1].FileDate, QStringLiteral("2013-12-31 23:59:59"));
}

TEST_F(FileListTest, UpdatingStampsAListedFileAndAddsANewOneWithTheClocksTime)
{
    QString old = QStringLiteral("/data/old.usr");
    {
        // This clock lasts only for the inner block, so the entry is created with the 2012 time.
        const platform::ScopedClock clock(QDateTime(QDate(2012, 3, 7), QTime(9, 5, 0)));
        ASSERT_TRUE(db->UpdateFile(&old));  // no table yet: it is created with this entry
    }
    const platform::ScopedClock clock(QDateTime(QDate(2021, 11, 5), QTime(17, 0, 9)));
    // Updating a listed name restamps it with the clock's 2021 time instead of adding a row.
    ASSERT_TRUE(db->UpdateFile(&old));
    QString fresh = QStringLiteral(" /data/new.usr");  // used as given, blank included
    // An unlisted name is added as given, without the trimming AddFile does.
    ASSERT_TRUE(db->UpdateFile(&fresh));
    EXPECT_EQ(fresh, QStringLiteral(" /data/new.usr"));

    const std::vector<RootViewItem> items = List(*db);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].FileName, old);
    EXPECT_EQ(items[0].FileDate, QStringLiteral("2021-11-05 17:00:09"));
    EXPECT_EQ(items[1].FileName, fresh);
    EXPECT_EQ(items[1].FileDate, QStringLiteral("2021-11-05 17:00:09"));
    // Stored without leading zeros.
    EXPECT_EQ(cli(QStringLiteral("SELECT FileDate FROM rootviewinfo;")),
              (QStringList{QStringLiteral("2021-11-5 17:0:9"), QStringLiteral("2021-11-5 17:0:9")}));
}

TEST_F(FileListTest, RemovingFilesTakesAllNamesAtOnceAndIgnoresUnknownOnes)
{
    for (const char* name : {"a", "b", "c", "a"}) {
        QString text = QString::fromLatin1(name);
        ASSERT_TRUE(db->AddFile(&text));
    }
    QStringList gone{QStringLiteral("a"), QStringLiteral("missing")};
    // DeleteFiles removes every row of each given name, both "a" entries here, and a name not in
    // the list is no error.
    ASSERT_TRUE(db->DeleteFiles(&gone));
    EXPECT_EQ(Names(List(*db)), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_FALSE(db->FindFile(QStringLiteral("a")));

    QStringList none;
    // An empty list of names succeeds and removes nothing.
    EXPECT_TRUE(db->DeleteFiles(&none));
    ASSERT_TRUE(db->DeleteFile(QStringLiteral("b")));
    EXPECT_EQ(Names(List(*db)), QStringList{QStringLiteral("c")});

    // The last name gone: the list is empty again and the caller's pointer stays null.
    ASSERT_TRUE(db->DeleteFile(QStringLiteral("c")));
    std::vector<RootViewItem>* list = nullptr;
    EXPECT_TRUE(db->GetFileList(&list));
    EXPECT_EQ(list, nullptr);
}

}  // namespace
