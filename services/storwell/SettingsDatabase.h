#pragma once
// The library's settings database object. It holds no connection between operations; its only state
// is the system-services object that names the data folder, made on first use.
#include "DBClass.h"

#include <mutex>

class Hearthkit;
namespace SQLite {
class Database;
}

class SettingsDatabase final : public DBClass
{
public:
    SettingsDatabase() = default;
    ~SettingsDatabase() override;
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    bool ReadConfig(PortSettings* settings) override;
    bool SetBaud(int baud) override;
    bool SetComIndex(QString portName) override;
    bool SetTimeout(int seconds) override;
    bool SetDirPath(QString folder) override;
    bool SetMailInfo(QString email, QString sender) override;
    bool SetViewFlag(bool flag) override;
    bool AddBaud(int baud) override;
    bool HasBaud(int baud) override;
    bool DeleteBaud(int baud) override;
    bool GetBaudList(std::vector<QString>** list) override;
    void FreeBaudList(std::vector<QString>* list) override;
    bool GetUserInfo(std::vector<UserInfoItem>* items, int id) override;
    bool AddUserInfo(_PatientInfo patient) override;
    bool UpdateUserInfo(_PatientInfo patient, int id) override;
    bool DeleteUserInfo(int id) override;
    bool GetDeviceInfo(DeviceInfoItem* device) override;
    bool AddDeviceInfo(DeviceInfoItem device) override;
    bool AddLog(LogRecord* record) override;
    bool DeleteLog(LogRecord* record) override;
    bool QueryLog(std::vector<LogRecord>** list, LogRecord filter) override;
    void FreeLogList(std::vector<LogRecord>* list) override;
    bool GetSystemSettings(SystemSettings* settings) override;
    bool SetSystemSettings(SystemSettings settings) override;
    bool GetFileList(std::vector<RootViewItem>** list) override;
    bool AddFile(QString* fileName) override;
    bool FindFile(QString fileName) override;
    bool DeleteFiles(QStringList* fileNames) override;
    bool DeleteFile(QString fileName) override;
    int GetFileCount() override;
    void FreeFileList(std::vector<RootViewItem>* list) override;
    bool UpdateFile(QString* fileName) override;
    int GetAutoDetect() override;
    bool SetAutoDetect(int value) override;
    int GetComInfoCount() override;

private:
    QString DataFolder();
    // Opens the database file in the data folder; false when there is no data folder or it does not open.
    bool Open(SQLite::Database& db);

    Hearthkit* m_system = nullptr;
    std::once_flag m_systemOnce;
};
