#pragma once
// The settings and index database: program settings, port settings, the baud list, the recently opened
// files, a patient and a device record and the command log, in one SQLite file in the data folder.
// Every operation opens the file, runs its statements and closes it again; every value is bound.
// The operations are declared in slot order; the order is the contract between libraries. The object comes
// from CreateDBObject; callers need only this header.
// Operations that write report with their result whether every statement succeeded; readers that fail
// leave their defaults in place and report false.
#include "DeviceInfoItem.h"
#include "LogRecord.h"
#include "PatientInfo.h"
#include "PortSettings.h"
#include "RootViewItem.h"
#include "SystemSettings.h"
#include "UserInfoItem.h"

#include <QString>
#include <QStringList>

#include <vector>

// The database file in the data folder. The name ends in ".dll" although the file is an SQLite database.
inline constexpr const char* kSettingsDatabaseName = "QuillonDB.dll";

class DBClass
{
public:
    virtual bool ReadConfig(PortSettings* settings) = 0;                                // slot 0
    virtual bool SetBaud(int baud) = 0;                                                 // slot 1
    virtual bool SetComIndex(QString portName) = 0;                                     // slot 2
    virtual bool SetTimeout(int seconds) = 0;                                           // slot 3
    virtual bool SetDirPath(QString folder) = 0;                                        // slot 4
    virtual bool SetMailInfo(QString email, QString sender) = 0;                        // slot 5
    virtual bool SetViewFlag(bool flag) = 0;                                            // slot 6
    virtual bool AddBaud(int baud) = 0;                                                 // slot 7
    virtual bool HasBaud(int baud) = 0;                                                 // slot 8
    virtual bool DeleteBaud(int baud) = 0;                                              // slot 9
    virtual bool GetBaudList(std::vector<QString>** list) = 0;                          // slot 10
    virtual void FreeBaudList(std::vector<QString>* list) = 0;                          // slot 11
    virtual bool GetUserInfo(std::vector<UserInfoItem>* items, int id) = 0;             // slot 12
    virtual bool AddUserInfo(_PatientInfo patient) = 0;                                 // slot 13
    virtual bool UpdateUserInfo(_PatientInfo patient, int id) = 0;                      // slot 14
    virtual bool DeleteUserInfo(int id) = 0;                                            // slot 15
    virtual bool GetDeviceInfo(DeviceInfoItem* device) = 0;                             // slot 16
    virtual bool AddDeviceInfo(DeviceInfoItem device) = 0;                              // slot 17
    virtual bool AddLog(LogRecord* record) = 0;                                         // slot 18
    virtual bool DeleteLog(LogRecord* record) = 0;                                      // slot 19
    virtual bool QueryLog(std::vector<LogRecord>** list, LogRecord filter) = 0;         // slot 20
    virtual void FreeLogList(std::vector<LogRecord>* list) = 0;                         // slot 21
    virtual bool GetSystemSettings(SystemSettings* settings) = 0;                       // slot 22
    virtual bool SetSystemSettings(SystemSettings settings) = 0;                        // slot 23
    virtual bool GetFileList(std::vector<RootViewItem>** list) = 0;                     // slot 24
    virtual bool AddFile(QString* fileName) = 0;                                        // slot 25
    virtual bool FindFile(QString fileName) = 0;                                        // slot 26
    virtual bool DeleteFiles(QStringList* fileNames) = 0;                               // slot 27
    virtual bool DeleteFile(QString fileName) = 0;                                      // slot 28
    virtual int GetFileCount() = 0;                                                     // slot 29
    virtual void FreeFileList(std::vector<RootViewItem>* list) = 0;                     // slot 30
    virtual bool UpdateFile(QString* fileName) = 0;                                     // slot 31
    virtual int GetAutoDetect() = 0;                                                    // slot 32
    virtual bool SetAutoDetect(int value) = 0;                                          // slot 33
    virtual int GetComInfoCount() = 0;                                                  // slot 34

    // Added after the last slot so that the slots above keep their positions.
    virtual ~DBClass() = default;
};

extern "C" {
void CreateDBObject(DBClass** object);
void FreeDBObject(DBClass* object);
}
