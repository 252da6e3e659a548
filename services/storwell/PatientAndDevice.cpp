// The patient record (`userinfo`) and the device record (`deviceinfo`).
#include "SettingsDatabase.h"

#include "Cells.h"
#include "Schema.h"
#include "SqliteDatabase.h"
#include "TableFacts.h"
#include "WriteTransaction.h"

#include "platform/text/TextConversion.h"

#include <sqlite3.h>

#include <algorithm>
#include <string_view>

using storwell::WriteTransaction;

namespace {

// A text field of the patient record: up to its first zero byte or its full width.
template <size_t Width>
std::string_view Field(const uint8_t (&bytes)[Width])
{
    // When a zero byte is found, the text stops there. When none is found, all Width bytes are
    // taken.
    const uint8_t* end = std::find(bytes, bytes + Width, uint8_t{0});
    return {reinterpret_cast<const char*>(bytes), static_cast<size_t>(end - bytes)};
}

// The columns userName to userNote in table order. The sex is stored as the decimal number of its byte
// by both writers, so that it reads back as it was given.
SQLite::Values PatientValues(const _PatientInfo& patient)
{
    // Name, address and note are decoded as UTF-8, and height, weight and phone through the legacy
    // conversion. The order must match both the INSERT's column list and the UPDATE's SET list,
    // because UpdateUserInfo appends the id as the eleventh value.
    return {platform::fromUtf8(Field(patient.name)),
            int64_t{patient.sex},
            int64_t{patient.birthYear},
            int64_t{patient.birthMonth},
            int64_t{patient.birthDay},
            platform::fromLegacy(Field(patient.height)),
            platform::fromLegacy(Field(patient.weight)),
            platform::fromLegacy(Field(patient.phone)),
            platform::fromUtf8(Field(patient.address)),
            platform::fromUtf8(Field(patient.note))};
}

// The sex as its byte value. Rows stored by earlier versions hold the byte as a one-letter text.
int SexValue(const QString& stored)
{
    // A single non-digit letter gives its code, e.g. "M" gives 77. Any other text goes through the
    // number path, e.g. "77" gives 77, and an empty text gives 0.
    if (stored.size() == 1 && !stored[0].isDigit())
        return stored[0].unicode();
    return static_cast<int>(std::clamp<int64_t>(storwell::ParseDecimal(stored), INT32_MIN, INT32_MAX));
}

// Reads the table's current row. Height, weight and phone are stored as text but read with
// IntNumber, so only their leading decimal number is kept, saturated to int.
UserInfoItem ReadPatient(const SQLite::Table& row)
{
    UserInfoItem item;
    item.userName = storwell::Text(row, "userName");
    item.userSex = SexValue(storwell::Text(row, "userSex"));
    item.userBirthYear = storwell::IntNumber(row, "userBirthYear");
    item.userBirthMonth = storwell::IntNumber(row, "userBirthMonth");
    item.userBirthDate = storwell::IntNumber(row, "userBirthDate");
    item.userHeight = storwell::IntNumber(row, "userHeight");
    item.userWeight = storwell::IntNumber(row, "userWeight");
    item.userPhone = storwell::IntNumber(row, "userPhone");
    item.userAddress = storwell::Text(row, "userAddress");
    item.userNote = storwell::Text(row, "userNote");
    return item;
}

// Creates the table and inserts the first row, unless the table already holds a row.
bool InsertFirstRow(SQLite::Database& db, const char* table, const char* createStatement, const QString& insert,
                    const SQLite::Values& values)
{
    // The create statement goes to the transaction, and the count and the insert run inside it. A
    // table that already has a row is committed unchanged, and the call still returns true.
    WriteTransaction transaction(db, createStatement);
    if (!transaction.IsOpen())
        return false;
    const std::optional<int> rows = storwell::RowCount(db, table);
    // A row count that cannot be read fails the call.
    if (!rows)
        return false;
    if (*rows == 0 && db.Exec(insert, values) != SQLITE_OK)
        return false;
    return transaction.Commit();
}

}  // namespace

// Items are appended, and the vector is not cleared first. An empty table returns true with
// nothing appended.
bool SettingsDatabase::GetUserInfo(std::vector<UserInfoItem>* items, int id)
{
    if (!items)
        return false;
    SQLite::Database db;
    if (!Open(db))
        return false;
    const std::optional<int> rows = storwell::RowCount(db, "userinfo");
    if (!rows)
        return false;
    if (*rows == 0)
        return true;
    // An id of 1 or more reads that row only; id 0 reads every row.
    SQLite::Table result = id >= 1 ? db.Query(QStringLiteral("SELECT * FROM userinfo WHERE id = ?;"), {int64_t{id}})
                                   : db.Query(QStringLiteral("SELECT * FROM userinfo;"));
    if (db.LastError() != SQLITE_OK)
        return false;
    if (id != 0) {
        items->push_back(ReadPatient(result));  // an id without a row gives an empty item
        return true;
    }
    for (int row = 0; row < result.RowCount(); ++row, result.NextRow())
        items->push_back(ReadPatient(result));
    return true;
}

// Stores the patient only while the table is empty. Otherwise it returns true and changes nothing,
// so UpdateUserInfo is the way to change a stored patient.
bool SettingsDatabase::AddUserInfo(_PatientInfo patient)
{
    SQLite::Database db;
    return Open(db) &&
           InsertFirstRow(db, "userinfo", storwell::schema::kUserInfo,
                          QStringLiteral("INSERT INTO userinfo(userName, userSex, userBirthYear, userBirthMonth, "
                                         "userBirthDate, userHeight, userWeight, userPhone, userAddress, userNote) "
                                         "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"),
                          PatientValues(patient));
}

bool SettingsDatabase::UpdateUserInfo(_PatientInfo patient, int id)
{
    SQLite::Database db;
    if (!Open(db))
        return false;
    SQLite::Values values = PatientValues(patient);
    // The id is bound last, to the WHERE clause's parameter.
    values.push_back(int64_t{id});
    // An id that matches no row still gives SQLITE_OK and true.
    return db.Exec(QStringLiteral("UPDATE userinfo SET userName = ?, userSex = ?, userBirthYear = ?, "
                                  "userBirthMonth = ?, userBirthDate = ?, userHeight = ?, userWeight = ?, "
                                  "userPhone = ?, userAddress = ?, userNote = ? WHERE id = ?;"),
                   values) == SQLITE_OK;
}

bool SettingsDatabase::DeleteUserInfo(int id)
{
    SQLite::Database db;
    // Deleting an id that matches no row also counts as success.
    return Open(db) && db.Exec(QStringLiteral("DELETE FROM userinfo WHERE id = ?;"), {int64_t{id}}) == SQLITE_OK;
}

// Reads only the first row. An empty table returns true and leaves *device unchanged, while a
// query that gives no table returns false.
bool SettingsDatabase::GetDeviceInfo(DeviceInfoItem* device)
{
    if (!device)
        return false;
    SQLite::Database db;
    if (!Open(db))
        return false;
    const std::optional<SQLite::Table> row =
        storwell::QueryIfPresent(db, "deviceinfo", QStringLiteral("SELECT * FROM deviceinfo;"));
    if (!row)
        return false;
    if (row->RowCount() == 0)
        return true;
    // Each number is kept in the record's own field width.
    device->DeviceID = storwell::Text(*row, "DeviceID");
    device->uYear = static_cast<uint16_t>(storwell::Number(*row, "uYear"));
    device->uMonth = static_cast<uint16_t>(storwell::Number(*row, "uMonth"));
    // For example, a stored uDay of 300 reads back as 44.
    device->uDay = static_cast<uint8_t>(storwell::Number(*row, "uDay"));
    device->uOpTime = static_cast<uint32_t>(storwell::Number(*row, "uOpTime"));
    device->uWorkTime = static_cast<uint32_t>(storwell::Number(*row, "uWorkTime"));
    device->uTreatTimes = static_cast<uint32_t>(storwell::Number(*row, "uTreatTimes"));
    return true;
}

// The values are bound in the same order as the column list. DeviceID is bound as text and every
// other field as a 64-bit number.
bool SettingsDatabase::AddDeviceInfo(DeviceInfoItem device)
{
    SQLite::Database db;
    return Open(db) &&
           InsertFirstRow(db, "deviceinfo", storwell::schema::kDeviceInfo,
                          QStringLiteral("INSERT INTO deviceinfo(DeviceID, uDay, uMonth, uOpTime, uTreatTimes, "
                                         "uWorkTime, uYear) VALUES(?, ?, ?, ?, ?, ?, ?);"),
                          {device.DeviceID, int64_t{device.uDay}, int64_t{device.uMonth}, int64_t{device.uOpTime},
                           int64_t{device.uTreatTimes}, int64_t{device.uWorkTime}, int64_t{device.uYear}});
}
