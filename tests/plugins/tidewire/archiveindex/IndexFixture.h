#pragma once
// A fresh database file in a temporary folder, and an index opened on it, for one test.
#include "plugins/tidewire/archiveindex/ArchiveIndex.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

namespace indextests {

class IndexFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_FALSE(index.Open(databasePath())) << "open";
    }

    QString databasePath() const { return m_folder.filePath(QStringLiteral("QuillonDB.dll")); }

    // Waits only briefly for another connection's lock, so a locked database fails soon.
    CArchiveIndex index{std::chrono::milliseconds(100)};

private:
    QTemporaryDir m_folder;
};

inline _ArchiveInfo Archive(const char* patient, const char* serial, const QString& fileName,
                            const QString& folder = QStringLiteral("/data/night/"))
{
    _ArchiveInfo archive;
    archive.patientName = patient;
    archive.gender = 'M';
    archive.address = "1 Harbour Lane";
    archive.deviceSN = serial;
    archive.deviceType = QStringLiteral("Q4S");
    archive.fileName = fileName;
    archive.filePath = folder;
    return archive;
}

}  // namespace indextests
