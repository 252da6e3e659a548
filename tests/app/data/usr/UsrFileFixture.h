#pragma once
// Writes a user file with the fixture writer into a temporary folder, opens it with a reader whose messages are
// recorded, and tells whether the file on disk is still the bytes that were written.
#include <filesystem>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/data/cardfiles/VelkUsrFile.h"
#include "tests/support/cardgen_usr.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingNotifier.h"

namespace usrtest {

inline uint16_t Word(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

class UsrFileTest : public testing::Test
{
protected:
    UsrFileTest()
    {
        VelkFile::UsrFileContext context;
        context.notifier = &m_notifier;
        context.dropDeletedDays = [this] { return m_dropDeletedDays; };
        context.backupCopy = [this] { return m_backup; };
        context.currentModelFamily = [this] { return m_currentFamily; };
        m_reader.SetContext(context);
    }

    std::filesystem::path Write(const cardgen::UsrWriter& writer, const std::string& name = "card.usr")
    {
        m_written = writer.bytes();
        m_path = std::filesystem::path(m_dir.path().toStdString()) / name;
        writer.write(m_path);
        return m_path;
    }

    bool WriteAndOpen(const cardgen::UsrWriter& writer)
    {
        Write(writer);
        return m_reader.Open(QString::fromStdString(m_path.string()));
    }

    bool FileUnchanged() const { return ReadFileBytes(m_path) == m_written; }

    std::vector<uint16_t> DayDates() const
    {
        std::vector<uint16_t> dates;
        for (const auto& day : m_reader.Days())
            dates.push_back(Word(day, 2));
        return dates;
    }

    QTemporaryDir m_dir;
    RecordingNotifier m_notifier;
    bool m_dropDeletedDays = false;
    BackupCopy m_backup;
    QString m_currentFamily;
    VelkFile::CVelkUsrFile m_reader;
    std::filesystem::path m_path;
    std::vector<uint8_t> m_written;
};

}  // namespace usrtest
