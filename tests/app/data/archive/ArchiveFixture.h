#pragma once
// Archive files written by the fixture writer into a temporary folder and opened through the archive reader.
#include <filesystem>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/data/archive/ArchiveReader.h"
#include "app/data/sourcehost/IProgress.h"
#include "tests/support/FileBytes.h"
#include "tests/support/archivegen.h"

namespace archivetest {

// Records the loading progress as it arrives.
class RecordingProgress : public IProgress
{
public:
    void Show() override {}
    void SetRange(int steps) override { calls.push_back("range " + std::to_string(steps)); }
    void SetPos(int step) override { calls.push_back("pos " + std::to_string(step)); }
    void Hide() override {}
    std::vector<std::string> calls;
};

class ArchiveTest : public testing::Test
{
protected:
    ArchiveTest()
    {
        m_options.selectFrom = QDate(2000, 1, 1);
        m_options.selectTo = QDate(2127, 12, 31);
    }

    std::filesystem::path Folder() const { return m_folder.path().toStdString(); }
    std::filesystem::path PathOf(const std::string& name) const { return Folder() / name; }

    // Writes the file as "data.USR" and opens it.
    Archive::ArchiveOpenResult WriteAndOpen(const archivegen::ArchiveFile& file)
    {
        m_written = file.write(m_path);
        return Open();
    }
    Archive::ArchiveOpenResult WriteBytesAndOpen(const std::vector<uint8_t>& bytes)
    {
        m_written = {};
        m_written.bytes = bytes;
        archivegen::writeFile(m_path, bytes);
        return Open();
    }
    Archive::ArchiveOpenResult Open()
    {
        return Archive::OpenArchive(QString::fromStdString(m_path.string()), m_options, m_days, &m_progress);
    }
    bool FileUnchanged() const { return ReadFileBytes(m_path) == m_written.bytes; }
    QString Path() const { return QString::fromStdString(m_path.string()); }

    QTemporaryDir m_folder;
    std::filesystem::path m_path = Folder() / "data.USR";
    archivegen::Written m_written;
    Archive::ArchiveOpenOptions m_options;
    Archive::ArchiveDayModel m_days;
    RecordingProgress m_progress;
};

// The moment the writers' tests take as now, and its DOS stamp (date 2012-07-01, time 13:45:30).
inline const QDateTime kNow(QDate(2012, 7, 1), QTime(13, 45, 30));
constexpr uint32_t kNowStamp = 0x40E16DAF;

inline uint16_t Packed(int year, int month, int day)
{
    return archivegen::packedDate(year, month, day);
}

}  // namespace archivetest
