// Text with quotes, semicolons and characters beyond the basic plane goes through every writer that takes
// text and comes back unchanged; the file, inspected with the sqlite3 tool, holds exactly the schema.
#include "SettingsFile.h"

#include <cstring>
#include <initializer_list>

namespace {

using HostileTextTest = SettingsFileTest;

const QString kAstral = QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9D\x84\x9E");  // an emoji and a musical clef

// Each tag gives a different value, so a text landing in the wrong column shows up. For example,
// Hostile("port") starts with "port'); DROP TABLE config;". It goes on with a line-comment marker,
// a double-quoted fragment and the astral characters. Spliced into a statement, this would close a
// quoted literal and run a second statement.
QString Hostile(const char* tag)
{
    return QStringLiteral("%1'); DROP TABLE config; --\"x\";").arg(QLatin1String(tag)) + kAstral;
}

// One line of the sqlite3 tool's output: the columns joined by '|'.
QStringList Row(std::initializer_list<QString> columns)
{
    // The tool prints one row as a single line, so the result is a one-element list. For example,
    // Row({"a", "b"}) gives {"a|b"}. None of the texts used here contain '|', so the join can be
    // split back unambiguously.
    return {QStringList(columns).join(u'|')};
}

template <size_t Width>
void Put(uint8_t (&field)[Width], const QByteArray& bytes)
{
    // Fails the test rather than writing past the fixed-width array. A value exactly Width bytes
    // long is accepted and stored without a terminator.
    ASSERT_LE(static_cast<size_t>(bytes.size()), Width);
    // Only the given bytes are copied. The rest of the field keeps whatever it held, which is zero
    // for a value-initialised record.
    std::memcpy(field, bytes.constData(), static_cast<size_t>(bytes.size()));
}

TEST_F(HostileTextTest, EveryTextWriterStoresTheTextAsGivenAndNothingElse)
{
    ASSERT_TRUE(db->SetComIndex(Hostile("port")));
    ASSERT_TRUE(db->SetDirPath(Hostile("dir")));
    ASSERT_TRUE(db->SetMailInfo(Hostile("mail"), Hostile("sender")));
    SystemSettings settings;
    settings.language = Hostile("lang");
    settings.dirpath = Hostile("copies");
    settings.tempFile = Hostile("temp");
    ASSERT_TRUE(db->SetSystemSettings(settings));
    QString added = Hostile("added");
    // AddFile and UpdateFile take the text by pointer, so the name is held in a local variable.
    ASSERT_TRUE(db->AddFile(&added));
    QString updated = Hostile("updated");
    ASSERT_TRUE(db->UpdateFile(&updated));
    // No text goes into these two calls. They are made so that baudtable and cominfo exist for the
    // table list checked below.
    ASSERT_TRUE(db->AddBaud(9600));
    ASSERT_TRUE(db->SetAutoDetect(1));

    // Value-initialised so the bytes after each shorter text are zero, marking where the reader
    // stops.
    _PatientInfo patient{};
    const QString name = QStringLiteral("O'N;--\"") + kAstral;
    Put(patient.name, name.toUtf8());
    patient.sex = 'F';
    Put(patient.phone, QByteArray("+1'; --\xE9"));  // Windows-1252: the last byte is an e with acute accent
    Put(patient.address, Hostile("address").toUtf8());
    Put(patient.note, Hostile("note").toUtf8());
    ASSERT_TRUE(db->AddUserInfo(patient));
    DeviceInfoItem device;
    device.DeviceID = QStringLiteral("SN'1;") + kAstral;
    ASSERT_TRUE(db->AddDeviceInfo(device));
    LogRecord log;
    log.LogType = Hostile("type");
    log.LogContent = Hostile("content");
    log.StartTime = 100;
    ASSERT_TRUE(db->AddLog(&log));
    // AddLog reports its outcome in result, with 0 for success.
    EXPECT_EQ(log.result, 0);

    // Back through the object.
    PortSettings port;
    ASSERT_TRUE(db->ReadConfig(&port));
    EXPECT_EQ(port.comIndex, Hostile("port"));
    EXPECT_EQ(port.dirpath, Hostile("dir"));
    EXPECT_EQ(port.email, Hostile("mail"));
    EXPECT_EQ(port.sender, Hostile("sender"));
    SystemSettings read;
    ASSERT_TRUE(db->GetSystemSettings(&read));
    EXPECT_EQ(read.language, Hostile("lang"));
    EXPECT_EQ(read.dirpath, Hostile("copies"));
    EXPECT_EQ(read.tempFile, Hostile("temp"));
    EXPECT_TRUE(db->FindFile(Hostile("added")));
    EXPECT_TRUE(db->FindFile(Hostile("updated")));
    // A text shaped like an always-true condition must match no file. Spliced into a WHERE clause,
    // it would match every row.
    EXPECT_FALSE(db->FindFile(QStringLiteral("x' OR '1'='1")));
    std::vector<UserInfoItem> patients;
    ASSERT_TRUE(db->GetUserInfo(&patients, 0));
    ASSERT_EQ(patients.size(), 1u);
    EXPECT_EQ(patients[0].userName, name);
    EXPECT_EQ(patients[0].userAddress, Hostile("address"));
    EXPECT_EQ(patients[0].userNote, Hostile("note"));
    DeviceInfoItem readDevice;
    ASSERT_TRUE(db->GetDeviceInfo(&readDevice));
    EXPECT_EQ(readDevice.DeviceID, device.DeviceID);
    // QueryLog allocates the list and FreeLogList releases it, so the pointer starts null and is
    // freed at the end.
    std::vector<LogRecord>* logs = nullptr;
    LogRecord filter;
    // The range must reach the stored entry's start time of 100.
    filter.EndTime = 1000;
    filter.LogType = Hostile("type");
    ASSERT_TRUE(db->QueryLog(&logs, filter));
    ASSERT_EQ(logs->size(), 1u);
    EXPECT_EQ(logs->at(0).LogContent, Hostile("content"));
    db->FreeLogList(logs);

    // The file itself, through the sqlite3 tool: the schema names exactly, and the texts stored verbatim.
    EXPECT_EQ(cli(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;")),
              (QStringList{"LogTable", "baudtable", "cominfo", "config", "deviceinfo", "rootviewinfo", "userinfo",
                           "velksystem"}));
    const std::vector<std::pair<QString, QString>> columns{
        {"config", "id|comIndex|baud|ctimeout|dirpath|viewflag|email|sender"},
        {"baudtable", "id|baud"},
        {"velksystem", "id|language|isShowScroll|isShowInvalid|isOpenedFile|dirpath|isHideFileDialog|tempFile|ishPa"},
        {"cominfo", "id|isauto"},
        {"rootviewinfo", "id|FileName|FileDate"},
        {"userinfo", "id|userName|userSex|userBirthYear|userBirthMonth|userBirthDate|userHeight|userWeight|"
                     "userPhone|userAddress|userNote"},
        {"deviceinfo", "id|DeviceID|uDay|uMonth|uOpTime|uTreatTimes|uWorkTime|uYear"},
        {"LogTable", "id|LogType|LogContent|StartTime|EndTime"},
    };
    // The table name streamed after each expectation tells which table's columns differ.
    for (const auto& [table, names] : columns)
        EXPECT_EQ(cli(QStringLiteral("SELECT group_concat(name, '|') FROM pragma_table_info('%1');").arg(table)),
                  QStringList{names})
            << table.toStdString();

    EXPECT_EQ(cli(QStringLiteral("SELECT comIndex, dirpath, email, sender FROM config;")),
              Row({Hostile("port"), Hostile("dir"), Hostile("mail"), Hostile("sender")}));
    EXPECT_EQ(cli(QStringLiteral("SELECT language, dirpath, tempFile FROM velksystem;")),
              Row({Hostile("lang"), Hostile("copies"), Hostile("temp")}));
    EXPECT_EQ(cli(QStringLiteral("SELECT FileName FROM rootviewinfo ORDER BY id;")),
              (QStringList{Hostile("added"), Hostile("updated")}));
    // The sex byte 'F' is stored as its number, 70. The Windows-1252 phone byte comes back as the
    // same letter in UTF-8.
    EXPECT_EQ(cli(QStringLiteral("SELECT userName, userSex, userPhone, userAddress, userNote FROM userinfo;")),
              Row({name, QStringLiteral("70"), QStringLiteral("+1'; --\u00e9"), Hostile("address"), Hostile("note")}));
    EXPECT_EQ(cli(QStringLiteral("SELECT DeviceID FROM deviceinfo;")), QStringList{device.DeviceID});
    EXPECT_EQ(cli(QStringLiteral("SELECT LogType, LogContent FROM LogTable;")),
              Row({Hostile("type"), Hostile("content")}));
}

}  // namespace
