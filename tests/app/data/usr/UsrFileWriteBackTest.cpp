/*
 * Checks that the reader writes the patient record and the settings block back into a .usr file.
 * Each test builds a file with UsrWriter through the fixture, changes the buffers the reader hands
 * out, and then compares the whole file against the bytes first written (m_written) with only the
 * expected bytes changed. The patient data starts one byte past kUsrPatientAt. The settings data
 * starts two bytes into its block, with a flag byte at offset 1 and a checksum at offset 66. When
 * a backup pair is set, each save must also refresh the copy, or report ErrBakFile through the
 * notifier.
 */
#include <QDir>

#include "tests/app/data/usr/UsrFileFixture.h"

using cardgen::SettingsPlace;
using cardgen::UsrWriter;

namespace usrtest {
namespace {

// Only the two end bytes are set, so the 64 settings bytes sum to 0x07 + 0x09 = 0x10, and both
// ends of the block are covered.
std::array<uint8_t, 64> SettingsSummingTo0x10()
{
    std::array<uint8_t, 64> settings{};
    settings[0] = 0x07;
    settings[63] = 0x09;
    return settings;
}

TEST_F(UsrFileTest, PatientRecordWrittenInPlaceAndKept)
{
    ASSERT_TRUE(WriteAndOpen(UsrWriter()));
    uint8_t* patient = m_reader.GetUserInfo();
    ASSERT_NE(patient, nullptr);
    // The name fills all 32 bytes with no terminator, so a read-back that stops at a zero would
    // not match.
    const std::string name = "Grace Hopper with a full 32 byte";
    ASSERT_EQ(name.size(), 32u);
    std::copy(name.begin(), name.end(), patient);
    // Byte 33 lies past the name, so the save must write the whole record and not just the text.
    patient[33] = 106;
    EXPECT_EQ(m_reader.SaveUserInfo(), 1);
    m_reader.Close();

    std::vector<uint8_t> expected = m_written;
    std::copy(name.begin(), name.end(), expected.begin() + cardgen::kUsrPatientAt + 1);
    expected[cardgen::kUsrPatientAt + 1 + 33] = 106;
    EXPECT_EQ(ReadFileBytes(m_path), expected);
    // Reopening proves the saved name is what a fresh read returns, not only what sits in the old
    // buffer.
    ASSERT_TRUE(m_reader.Open(QString::fromStdString(m_path.string())));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_reader.GetUserInfo()), 32), name);
    // A save that succeeds without a backup pair reports nothing to the user.
    EXPECT_TRUE(m_notifier.keys.empty());
}

// The records the reader hands out for changing keep their changes even when they are never saved: the file
// gets them when it closes.
TEST_F(UsrFileTest, UnsavedRecordChangesReachTheFileOnClose)
{
    ASSERT_TRUE(WriteAndOpen(UsrWriter()));
    // No save call is made; only Close writes these changes out.
    m_reader.GetUserInfo()[0] = 'U';
    m_reader.GetSettings()[1] = 0x42;
    m_reader.Close();

    std::vector<uint8_t> expected = m_written;
    expected[cardgen::kUsrPatientAt + 1] = 'U';
    // Settings index 1 lands at kUsrFixedSettingsAt + 2 + 1, because the data sits two bytes into
    // the block.
    expected[cardgen::kUsrFixedSettingsAt + 2 + 1] = 0x42;
    EXPECT_EQ(ReadFileBytes(m_path), expected);
}

TEST_F(UsrFileTest, SettingsWrittenWithFlagAndChecksum)
{
    for (const SettingsPlace place : {SettingsPlace::Fixed, SettingsPlace::Directory}) {
        SCOPED_TRACE(place == SettingsPlace::Fixed ? "fixed" : "directory");
        UsrWriter writer;
        // The file starts with a wrong checksum, so the expected byte at offset 66 shows that the
        // save computes it afresh.
        writer.settings(SettingsSummingTo0x10(), 0).settingsPlace(place, 9100).badSettingsChecksum();
        ASSERT_TRUE(WriteAndOpen(writer));
        m_reader.GetSettings()[10] = 0x20;
        EXPECT_EQ(m_reader.SaveSettings(), 1);
        m_reader.Close();

        std::vector<uint8_t> expected = m_written;
        const size_t at = writer.settingsOffset();
        // Saving sets the flag byte at offset 1 to 1.
        expected[at + 1] = 1;
        expected[at + 2 + 10] = 0x20;
        // The sum wraps at one byte: 0xF7 + 1 = 0xF8, plus 0x10 gives 0x108, kept as 0x08, plus
        // 0x20 gives 0x28.
        expected[at + 66] = 0x28;  // 0xF7 + 1 + 0x10 + 0x20
        EXPECT_EQ(ReadFileBytes(m_path), expected);
    }
}

TEST_F(UsrFileTest, NothingToSaveGivesZero)
{
    // There is no patient, and a single zero is patched at the directory place, so both saves find
    // nothing and return 0. A save after Close also returns 0, and the file stays byte for byte
    // unchanged.
    ASSERT_TRUE(WriteAndOpen(UsrWriter().noPatient().settingsPlace(SettingsPlace::Directory, 9000).patch(9000, {0})));
    EXPECT_EQ(m_reader.SaveUserInfo(), 0);
    EXPECT_EQ(m_reader.SaveSettings(), 0);
    m_reader.Close();
    EXPECT_EQ(m_reader.SaveUserInfo(), 0);
    EXPECT_TRUE(FileUnchanged());
}

TEST_F(UsrFileTest, BackupCopyRefreshedAfterEachWrite)
{
    Write(UsrWriter());
    const QString source = QString::fromStdString(m_path.string());
    const QString backup = m_dir.filePath("copy.usr");
    ASSERT_TRUE(QFile::copy(source, backup));
    // m_backup pairs the source with the copy, so each later save should leave both files
    // identical.
    m_backup = {source, backup};
    ASSERT_TRUE(m_reader.Open(source));

    m_reader.GetUserInfo()[0] = 'Z';
    ASSERT_EQ(m_reader.SaveUserInfo(), 1);
    EXPECT_EQ(ReadFileBytes(backup.toStdString()), ReadFileBytes(m_path));
    EXPECT_EQ(ReadFileBytes(backup.toStdString())[cardgen::kUsrPatientAt + 1], 'Z');

    m_reader.GetSettings()[0] = 3;
    ASSERT_EQ(m_reader.SaveSettings(), 1);
    EXPECT_EQ(ReadFileBytes(backup.toStdString()), ReadFileBytes(m_path));
    EXPECT_TRUE(m_notifier.keys.empty());
}

TEST_F(UsrFileTest, BackupThatCannotBeWrittenIsReported)
{
    Write(UsrWriter());
    const QString source = QString::fromStdString(m_path.string());
    // Making "taken" first turns that backup path into a folder, which cannot be written as a
    // file.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("taken"));
    // A folder that does not exist, and a path that is a folder: neither can take the copy.
    for (const QString& backup : {m_dir.filePath("missing/copy.usr"), m_dir.filePath("taken")}) {
        SCOPED_TRACE(backup.toStdString());
        // Keys are cleared on each pass so that each path must raise exactly one ErrBakFile of its
        // own.
        m_notifier.keys.clear();
        m_backup = {source, backup};
        ASSERT_TRUE(m_reader.Open(source));
        m_reader.GetUserInfo()[0] = 'Q';
        // The write itself succeeded; the stale backup is what the user is told about.
        EXPECT_EQ(m_reader.SaveUserInfo(), 1);
        EXPECT_EQ(m_notifier.keys, std::vector<std::string>{"ErrBakFile"});
        EXPECT_EQ(ReadFileBytes(m_path)[cardgen::kUsrPatientAt + 1], 'Q');
    }
    // The failed copy must not replace or remove the folder.
    EXPECT_TRUE(QFileInfo(m_dir.filePath("taken")).isDir());
}

}  // namespace
}  // namespace usrtest
