// The patient and device records and the command log.
#include "SettingsFile.h"

#include <algorithm>
#include <cstring>

namespace {

using PatientDeviceLogTest = SettingsFileTest;

// Builds a record with a name cut to the field's width. Height, weight and phone are written as
// digit text with no terminator. Every unset byte stays zero from the value-initialisation.
_PatientInfo Patient(const char* name, uint8_t sex)
{
    _PatientInfo patient{};
    std::memcpy(patient.name, name, std::min(std::strlen(name), sizeof patient.name));
    patient.sex = sex;
    patient.birthYear = 62;  // 1962
    patient.birthMonth = 4;
    patient.birthDay = 30;
    // Stored as digit text but read back as the numbers 178 and 81.
    std::memcpy(patient.height, "178", 3);
    std::memcpy(patient.weight, "81", 2);
    std::memcpy(patient.phone, "5551234", 7);
    return patient;
}

TEST_F(PatientDeviceLogTest, PatientFieldsAreReadWithinTheirWidthsAndInTheirOwnEncodings)
{
    // A name that fills its 32 bytes has no terminator; the sex byte that follows is not part of it.
    const QString fullName = QString::fromUtf8("Zo\xC3\xAB Abernathy-Castellanos XYZAB");  // 32 bytes in UTF-8
    // The test depends on the name filling its field exactly, with no room for a terminator.
    ASSERT_EQ(fullName.toUtf8().size(), 32);
    _PatientInfo patient = Patient(fullName.toUtf8().constData(), 'M');
    // The phone digits that Patient wrote are cleared, so only the two bytes below remain.
    std::memset(patient.phone, 0, sizeof patient.phone);
    std::memcpy(patient.phone, "\xE9\xE8", 2);  // Windows-1252 accented letters
    std::memset(patient.note, 'n', sizeof patient.note);  // full width, no terminator
    ASSERT_TRUE(db->AddUserInfo(patient));

    // A byte length of 32 shows the name stops at its field and takes in no sex byte. The note's
    // length of 128 is its full width, read without a terminator.
    EXPECT_EQ(cli(QStringLiteral("SELECT userName, length(CAST(userName AS BLOB)), userPhone, length(userNote) FROM userinfo;")),
              QStringList{fullName + QStringLiteral("|32|\u00e9\u00e8|128")});
    std::vector<UserInfoItem> items;
    // Id 1 is the row just added.
    ASSERT_TRUE(db->GetUserInfo(&items, 1));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].userName, fullName);
    EXPECT_EQ(items[0].userSex, 'M');
    EXPECT_EQ(items[0].userBirthYear, 62);
    EXPECT_EQ(items[0].userBirthMonth, 4);
    EXPECT_EQ(items[0].userBirthDate, 30);
    // The digit text from Patient comes back as numbers.
    EXPECT_EQ(items[0].userHeight, 178);
    EXPECT_EQ(items[0].userWeight, 81);
}

TEST_F(PatientDeviceLogTest, OnlyTheFirstPatientIsAddedAndTheSexReadsBackAsStoredByEveryWriter)
{
    ASSERT_TRUE(db->AddUserInfo(Patient("Ann", 'F')));
    ASSERT_TRUE(db->AddUserInfo(Patient("Bob", 'M')));  // a patient is stored already: nothing added
    std::vector<UserInfoItem> items;
    ASSERT_TRUE(db->GetUserInfo(&items, 0));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].userName, QStringLiteral("Ann"));
    EXPECT_EQ(items[0].userSex, 'F');

    // UpdateUserInfo overwrites the row with the given id.
    ASSERT_TRUE(db->UpdateUserInfo(Patient("Ann Updated", 'F'), 1));
    items.clear();
    ASSERT_TRUE(db->GetUserInfo(&items, 1));
    EXPECT_EQ(items.at(0).userName, QStringLiteral("Ann Updated"));
    EXPECT_EQ(items.at(0).userSex, 'F');

    // A row an earlier version stored with the sex as a letter reads as that letter's byte.
    rawExec(QStringLiteral("UPDATE userinfo SET userSex = 'M';"));
    // The list is cleared before each reading so only this call's result is checked.
    items.clear();
    ASSERT_TRUE(db->GetUserInfo(&items, 1));
    EXPECT_EQ(items.at(0).userSex, 'M');

    // After the only row is deleted, AddUserInfo stores a patient again.
    ASSERT_TRUE(db->DeleteUserInfo(1));
    ASSERT_TRUE(db->AddUserInfo(Patient("Bob", 'M')));
    items.clear();
    ASSERT_TRUE(db->GetUserInfo(&items, 0));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].userName, QStringLiteral("Bob"));
}

TEST_F(PatientDeviceLogTest, PatientListingByIdOrAll)
{
    std::vector<UserInfoItem> items;
    ASSERT_TRUE(db->GetUserInfo(&items, 0));  // no table: nothing
    EXPECT_TRUE(items.empty());

    ASSERT_TRUE(db->AddUserInfo(Patient("one", 'M')));
    // Two rows whose sex is stored as the texts '70' and '77', given ids 2 and 3.
    rawExec(QStringLiteral("INSERT INTO userinfo(userName, userSex) VALUES('two', '70'), ('three', '77');"));
    ASSERT_TRUE(db->GetUserInfo(&items, 0));
    ASSERT_EQ(items.size(), 3u);
    // The listing follows id order.
    EXPECT_EQ(items[2].userName, QStringLiteral("three"));

    items.clear();
    // An id other than 0 selects that one row.
    ASSERT_TRUE(db->GetUserInfo(&items, 2));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].userName, QStringLiteral("two"));

    items.clear();
    ASSERT_TRUE(db->GetUserInfo(&items, 5));  // no such row: one empty item
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].userName.isEmpty());
    EXPECT_EQ(items[0].userSex, 0);
}

TEST_F(PatientDeviceLogTest, DeviceRecordKeepsTheFirstDeviceAndItsFullCounterWidths)
{
    // With no table yet, GetDeviceInfo leaves the caller's item as it was.
    DeviceInfoItem untouched;
    untouched.DeviceID = QStringLiteral("kept");
    ASSERT_TRUE(db->GetDeviceInfo(&untouched));
    EXPECT_EQ(untouched.DeviceID, QStringLiteral("kept"));

    // The fields are in order: id, year, month, day, operating time, work time and treatment
    // count. 4000000000 is beyond the signed 32-bit range, so it tests the full unsigned width.
    DeviceInfoItem device{QStringLiteral("SN0815"), 2023, 12, 31, 4000000000u, 123456u, 70000u};
    ASSERT_TRUE(db->AddDeviceInfo(device));
    DeviceInfoItem other{QStringLiteral("SN9999"), 2024, 1, 1, 1, 2, 3};
    // AddDeviceInfo reports success, but the first device stays and the row count remains 1.
    ASSERT_TRUE(db->AddDeviceInfo(other));

    DeviceInfoItem read;
    ASSERT_TRUE(db->GetDeviceInfo(&read));
    EXPECT_EQ(read.DeviceID, QStringLiteral("SN0815"));
    EXPECT_EQ(read.uYear, 2023);
    EXPECT_EQ(read.uMonth, 12);
    EXPECT_EQ(read.uDay, 31);
    EXPECT_EQ(read.uOpTime, 4000000000u);
    EXPECT_EQ(read.uWorkTime, 123456u);
    EXPECT_EQ(read.uTreatTimes, 70000u);
    EXPECT_EQ(cli(QStringLiteral("SELECT count(*) FROM deviceinfo;")), QStringList{QStringLiteral("1")});
}

TEST_F(PatientDeviceLogTest, LogEntriesRoundTripAndFilterByTimeAndType)
{
    // 2^33, which is 8589934592 seconds, a time past what a signed 32-bit count can hold.
    const int64_t beyond2038 = int64_t{1} << 33;
    // The fields are id, type, content, start, end and result. Result starts at -1 so the check
    // below shows AddLog writes 0.
    const std::vector<LogRecord> entries{
        {0, QStringLiteral("Download"), QStringLiteral("first"), 100, 200, -1},
        {0, QStringLiteral("Register"), QStringLiteral("second"), 150, 0, -1},
        {0, QStringLiteral("Download"), QStringLiteral("late"), beyond2038, beyond2038 + 60, -1},
    };
    // Copied by value, so AddLog's result is written into the copy and checked there.
    for (LogRecord entry : entries) {
        ASSERT_TRUE(db->AddLog(&entry));
        EXPECT_EQ(entry.result, 0);
    }

    // Copies the list before freeing it, so the caller gets a plain vector.
    auto query = [this](int64_t from, int64_t to, const QString& type) {
        std::vector<LogRecord>* list = nullptr;
        LogRecord filter;
        filter.StartTime = from;
        filter.EndTime = to;
        filter.LogType = type;
        EXPECT_TRUE(db->QueryLog(&list, filter));
        EXPECT_NE(list, nullptr);
        std::vector<LogRecord> found = list ? *list : std::vector<LogRecord>{};
        db->FreeLogList(list);
        return found;
    };

    const std::vector<LogRecord> all = query(0, beyond2038, QString());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].StartTime, beyond2038);
    EXPECT_EQ(all[2].EndTime, beyond2038 + 60);
    EXPECT_EQ(all[2].result, 0);
    EXPECT_EQ(all[1].id, 2);
    // Only "first" matches: "second" is a Register entry and "late" starts outside the range.
    EXPECT_EQ(query(0, 150, QStringLiteral("Download")).size(), 1u);
    // "first" ends at 200, beyond 150, and still counts, so the end time need not lie within the
    // range.
    EXPECT_EQ(query(100, 150, QString()).size(), 2u);  // both ends included
    // A range whose start is after its end selects nothing.
    EXPECT_TRUE(query(200, 100, QString()).empty());
    // A type with a quoted always-true condition matches no entry rather than all of them.
    EXPECT_TRUE(query(0, beyond2038, QStringLiteral("Download' OR '1'='1")).empty());

    // The entry read back carries id 2. Its result is set to -1 so that DeleteLog's 0 is seen.
    LogRecord second = all[1];
    second.result = -1;
    ASSERT_TRUE(db->DeleteLog(&second));
    EXPECT_EQ(second.result, 0);
    EXPECT_EQ(query(0, beyond2038, QString()).size(), 2u);
}

}  // namespace
