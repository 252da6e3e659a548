/*
 * Each string is a CREATE TABLE IF NOT EXISTS statement, run inside the WriteTransaction that
 * first writes to the table; on an existing table it changes nothing. Because tables are created
 * only on write, the readers treat a missing table as empty.
 */
#pragma once
// The tables of the settings database as they are created. The names are keys of the stored file:
// they keep their spelling exactly. Every table's first column is its row id.
namespace storwell::schema {

// Every data column is NOT NULL, which is why WriteConfig fills each column when it creates the
// row.
inline constexpr const char* kConfig =
    "CREATE TABLE IF NOT EXISTS config(id INTEGER PRIMARY KEY, comIndex char(32) NOT NULL, "
    "baud INTEGER NOT NULL, ctimeout INTEGER NOT NULL, dirpath char(1024) not null, "
    "viewflag integer not null, email char(1024) not null, sender char(1024) not null);";

// Nothing makes baud unique; AddBaud checks for the rate before inserting.
inline constexpr const char* kBaudTable =
    "CREATE TABLE IF NOT EXISTS baudtable(id INTEGER PRIMARY KEY, baud int NOT NULL);";

// Only language may be NULL; SetSystemSettings binds all eight data columns on every write.
inline constexpr const char* kVelkSystem =
    "CREATE TABLE IF NOT EXISTS velksystem(id INTEGER PRIMARY KEY, language nvarchar(32), "
    "isShowScroll integer not null, isShowInvalid integer not null, isOpenedFile integer not null, "
    "dirpath char(1024) not null, isHideFileDialog integer not null, tempFile char(1024) not null, "
    "ishPa integer not null);";

// The readers and writers in PortConfig.cpp keep at most one row here, read for isauto.
inline constexpr const char* kComInfo =
    "CREATE TABLE IF NOT EXISTS cominfo(id INTEGER PRIMARY KEY, isauto integer not null);";

inline constexpr const char* kRootViewInfo =
    "CREATE TABLE IF NOT EXISTS rootviewinfo(id integer primary key, FileName nchar(32), FileDate nchar(32));";

inline constexpr const char* kUserInfo =
    "CREATE TABLE IF NOT EXISTS userinfo(id integer primary key, userName nchar(32), userSex nchar(8), "
    "userBirthYear integer, userBirthMonth integer, userBirthDate integer, userHeight nchar(16), "
    "userWeight nchar(16), userPhone nchar(24), userAddress nchar(256), userNote nchar(256));";

inline constexpr const char* kDeviceInfo =
    "CREATE TABLE IF NOT EXISTS deviceinfo(id integer primary key, DeviceID nchar(32), uDay integer, "
    "uMonth integer, uOpTime integer, uTreatTimes integer, uWorkTime integer, uYear integer);";

inline constexpr const char* kLogTable =
    "CREATE TABLE IF NOT EXISTS LogTable(id integer primary key, LogType nchar(32) NOT NULL, "
    "LogContent nchar(2048) NOT NULL, StartTime INTEGER NOT NULL, EndTime INTEGER);";

}  // namespace storwell::schema
