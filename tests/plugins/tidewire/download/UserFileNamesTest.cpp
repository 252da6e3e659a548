// File names made from device texts, and the identity a download matches user files by.
#include "download/DownloadNames.h"
#include "download/UserFileIdentity.h"

#include "tests/support/archivegen.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One naming case: the serial and patient texts given to ArchiveFilePath, and the file name
// expected directly under "/data".
struct NameCase
{
    const char* serial;
    const char* patient;
    const char* expected;  // the file name in the folder
};

// In these rows every separator, reserved or control character becomes "_", leading dots and
// blanks are dropped, and an empty result becomes "_". For example, serial ".." plus patient ".
// hidden" gives "... hidden", which loses its leading dots and blank to become "hidden.USR".
// "../../etc/passwd" becomes ".._.._etc_passwd", which loses its first two dots to become
// "_.._etc_passwd".
TEST(UserFileNames, ArchiveNamesStayInsideTheFolder)
{
    const NameCase cases[] = {
        {"SN1", "Jane Roe", "SN1Jane Roe.USR"},
        {"08AB1234", "Jo", "BA801234Jo.USR"},  // a serial starting with "08" shows its first four reversed
        {"", "../../etc/passwd", "_.._etc_passwd.USR"},
        {"S", "a/b\\c:d*e?f\"g<h>i|j", "Sa_b_c_d_e_f_g_h_i_j.USR"},
        {"..", ". hidden", "hidden.USR"},
        {"", "", "_.USR"},
        {"S", "tab\there\nnul", "Stab_here_nul.USR"},
    };
    for (const NameCase& c : cases) {
        const auto path = tidewire::ArchiveFilePath(QStringLiteral("/data"), c.serial, QString::fromUtf8(c.patient));
        ASSERT_TRUE(path) << c.patient;
        EXPECT_EQ(*path, QStringLiteral("/data/") + QString::fromUtf8(c.expected)) << c.patient;
    }
    // An empty folder gives no path at all, so a caller has to check the optional before using it.
    EXPECT_FALSE(tidewire::ArchiveFilePath(QString(), "SN1", QStringLiteral("x")));
    // The card name uses only the serial: "08123" starts with "08", so its first four characters
    // "0812" are reversed to "2180" and followed by the rest, "3".
    EXPECT_EQ(*tidewire::CardFilePath(QStringLiteral("/data"), "08123"), QStringLiteral("/data/21803.USR"));
}

// 200 copies of U+00E9 are 400 UTF-8 bytes, well over the 255-byte limit that is checked. The cut
// must keep the ".USR" suffix and must not split a two-byte character, which would decode as the
// replacement character.
TEST(UserFileNames, LongNamesAreCutOnACharacterBoundary)
{
    const QString name = QString(200, QChar(0x00E9));  // two UTF-8 bytes each
    const auto path = tidewire::ArchiveFilePath(QStringLiteral("/data"), "SN", name);
    ASSERT_TRUE(path);
    const QString fileName = QDir(*path).dirName();
    EXPECT_LE(fileName.toUtf8().size(), 255);
    EXPECT_TRUE(fileName.endsWith(QStringLiteral(".USR")));
    EXPECT_FALSE(fileName.contains(QChar::ReplacementCharacter));
    // section(0, -2) drops the last path part, so this checks that the parent is exactly "/data"
    // and that the shortened name added no directory level.
    EXPECT_EQ(QDir(*path).absolutePath().section(QLatin1Char('/'), 0, -2), QStringLiteral("/data"));
}

// Builds a 512-byte zero-filled device patient record. The name starts at byte 0, and bytes 33, 34
// and 35 hold the year, month and day.
std::vector<uint8_t> DevicePatient(const std::string& name, uint8_t year, uint8_t month, uint8_t day)
{
    std::vector<uint8_t> record(512, 0);
    std::copy(name.begin(), name.end(), record.begin());
    record[33] = year;
    record[34] = month;
    record[35] = day;
    return record;
}

// The birthday bytes written at offset 33 are year, 5, 17, so ArchiveOf(serial, name, y) matches
// DevicePatient(name, y, 5, 17).
archivegen::ArchiveFile ArchiveOf(const std::string& serial, const std::string& name, uint8_t year)
{
    archivegen::ArchiveFile file;
    file.patientName = name;
    file.patientBytes = {{33, {year, 5, 17}}};
    file.device = archivegen::Device{};
    file.device->serial = serial;
    return file;
}

// c.USR and b.usr both match serial, name and birthday, and the result is b.usr, the earlier name.
// The lower-case suffix still counts, while a.USR, 0.USR and 1.USR each differ in one field and
// 2.USR has no user-file layout.
TEST(UserFileIdentity, FindsTheFirstArchiveOfDeviceAndPatientByName)
{
    QTemporaryDir folder;
    const std::filesystem::path root = folder.path().toStdString();
    ArchiveOf("SN-1", "Ann", 60).write(root / "c.USR");
    ArchiveOf("SN-1", "Ann", 60).write(root / "b.usr");  // a copy with the suffix in lower case
    ArchiveOf("SN-2", "Ann", 60).write(root / "a.USR");  // another device
    ArchiveOf("SN-1", "Ann", 61).write(root / "0.USR");  // another birthday
    ArchiveOf("SN-1", "Anna", 60).write(root / "1.USR");  // another name
    archivegen::writeFile(root / "2.USR", {1, 2, 3});     // no user file
    const auto patient = DevicePatient("Ann", 60, 5, 17);

    EXPECT_EQ(tidewire::FindMatchingArchive(folder.path(), "SN-1", patient), folder.filePath("b.usr"));
    EXPECT_TRUE(tidewire::FindMatchingArchive(folder.path(), "SN-3", patient).isEmpty());
    EXPECT_FALSE(tidewire::IsSameArchive(folder.filePath("missing.USR"), "SN-1", patient));

    auto noDevice = ArchiveOf("SN-1", "Ann", 60);
    noDevice.device.reset();
    noDevice.write(root / "d.USR");
    // An archive without a device block does not match, even when the serial asked for is empty.
    EXPECT_FALSE(tidewire::IsSameArchive(folder.filePath("d.USR"), "", patient));
}

// SamePatientRecord compares the whole record field by field, while SameIdentity looks only at
// name and birthday. An address change at byte 92 separates the first but not the second.
TEST(UserFileIdentity, PatientRecordsCompareEveryFieldWithinItsWidth)
{
    auto a = DevicePatient("Ann", 60, 5, 17);
    auto b = a;
    EXPECT_TRUE(tidewire::SamePatientRecord(a, b));
    b[92] = 'x';  // the address
    EXPECT_FALSE(tidewire::SamePatientRecord(a, b));
    EXPECT_TRUE(tidewire::SameIdentity(a, b));
    b = a;
    b[100] = 'x';  // after the address's terminator: not part of the text
    EXPECT_TRUE(tidewire::SamePatientRecord(a, b));
    b = a;
    // Byte 32 lies just past the name field, and changing it alone makes the records differ.
    b[32] = 'F';
    EXPECT_FALSE(tidewire::SamePatientRecord(a, b));
    // A name that fills its field without a terminator is compared within the field only.
    std::fill(a.begin(), a.begin() + 32, 'N');
    b = a;
    a[32] = 'M';
    b[32] = 'M';
    EXPECT_TRUE(tidewire::SameIdentity(a, b));
    // Byte 35 is the birthday's day, so 17 against 18 changes the identity.
    b[35] = 18;
    EXPECT_FALSE(tidewire::SameIdentity(a, b));
}

}  // namespace
