#pragma once
// An archive data source over an archive written by the fixture writer into a temporary folder, with the
// program state it reads and sets held by the test's recording host.
#include <filesystem>
#include <memory>
#include <string>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/data/archivesource/CDataIO.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingSourceHost.h"
#include "tests/support/archivegen.h"

namespace archivesourcetest {

class ArchiveSourceTest : public testing::Test
{
protected:
    // Writes the archive as data.USR and opens a new source on it.
    bool Open(const archivegen::ArchiveFile& file)
    {
        m_written = file.write(m_path);
        return Reopen();
    }
    bool Reopen()
    {
        m_source = std::make_unique<CDataIO>(m_host);
        return m_source->Open(Path());
    }
    // Makes the day the current one, as a click on its row does with the list scrolled to the top.
    bool MakeCurrent(int day)
    {
        m_source->SetFirstVisibleDay(0);
        return m_source->SelectDayAtRow(day);
    }
    QString Path() const { return QString::fromStdString(m_path.string()); }
    std::filesystem::path Folder() const { return m_dir.path().toStdString(); }
    bool FileUnchanged() const { return ReadFileBytes(m_path) == m_written.bytes; }

    // A day of `minutes` of use with 420 minutes of therapy from 23:00 (minute 660), 200 at 8 half units then
    // 220 at 10; its channels: the runs, a leak level and a snore level, in this order.
    static archivegen::Day NightOf(int day, uint16_t minutes)
    {
        archivegen::Day night;
        night.day = day;
        night.usage = minutes;
        night.runs({{0, 220}, {0, 220}, {0, 220}, {8, 200}, {10, 220}});
        night.leak({archivegen::level(660, 20, 60)});
        night.snore({archivegen::level(660, 30, 60)});
        return night;
    }

    QTemporaryDir m_dir;
    std::filesystem::path m_path = Folder() / "data.USR";
    archivegen::Written m_written;
    RecordingSourceHost m_host;
    std::unique_ptr<CDataIO> m_source;
};

}  // namespace archivesourcetest
