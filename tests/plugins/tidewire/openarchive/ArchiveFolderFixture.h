/*
 * Gives each open-archive test a fresh temporary "clinic/" folder in which four user files should
 * be found and three should be skipped, plus a database file in the temporary root beside it.
 * SetUp writes the files in both user-file layouts. Folders and Rows each open their own
 * CArchiveIndex on the database path, so they read whatever a loader or dialog stored there.
 * WaitLoaded pumps the Qt event loop until a dialog's "loading" property goes false or a deadline
 * passes.
 */
#pragma once
// A temporary folder of user files for the open-archive tests, a database file beside it, and small helpers
// to read the archive index and to wait for a dialog's folder load.
#include "plugins/tidewire/archiveindex/ArchiveIndex.h"
#include "tests/support/archivegen.h"
#include "tests/support/cardgen_usr.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace openarchivetests {

inline void WriteArchive(const QString& path, const std::string& patient, const std::string& serial)
{
    archivegen::ArchiveFile file;
    file.patientName = patient;
    file.device = archivegen::Device{};
    file.device->serial = serial;
    file.memoryCopy = false;
    file.write(path.toStdString());
}

// A card-layout user file, built with UsrWriter, that carries the patient's sex byte and the fixed
// address checked by the loader tests.
inline void WriteCardFile(const QString& path, const std::string& patient, const std::string& serial, uint8_t sex)
{
    cardgen::PatientFields fields;
    fields.name = patient;
    fields.sex = sex;
    fields.address = "12 Quay Street";
    cardgen::DeviceFields device;
    device.serial = serial;
    cardgen::UsrWriter().version(0x15000102).patient(fields).device(device).write(path.toStdString());
}

class ArchiveFolderFixture : public testing::Test
{
protected:
    // folder ends with '/', so tests can append file names directly and compare with the folder
    // text the loader reports.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        folder = m_root.filePath(QStringLiteral("clinic")) + QLatin1Char('/');
        std::filesystem::create_directories((folder + QStringLiteral("sub/deeper")).toStdString());
        WriteArchive(folder + QStringLiteral("anna.usr"), "Anna Berg", "SN-0001");
        WriteArchive(folder + QStringLiteral("bert.USR"), "Bert Cole", "SN-0002");
        // A file named just "usr" is expected to be found, while "anna.usr.bak" is not.
        WriteArchive(folder + QStringLiteral("usr"), "Carl Dunn", "SN-0003");
        WriteCardFile(folder + QStringLiteral("sub/card.Usr"), "Dora Ek", "ABCDL123", 'F');
        // Not found: another extension, no magic, two levels down.
        WriteArchive(folder + QStringLiteral("anna.usr.bak"), "Old Anna", "SN-0001");
        WriteFile(folder + QStringLiteral("broken.usr"), QByteArray(64, 'x'));
        WriteArchive(folder + QStringLiteral("sub/deeper/deep.usr"), "Deep Down", "SN-0009");
    }

    // The fatal ASSERT_TRUE returns only from this helper, so SetUp continues even if the write
    // could not open the file.
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The database lives in the temporary root rather than inside "clinic/", so a scan of the
    // folder does not meet it.
    QString databasePath() const { return m_root.filePath(QStringLiteral("QuillonDB.dll")); }

    // Open is expected to return a false value on success, and a new index is opened on each call.
    std::vector<_PathInfo> Folders() const
    {
        CArchiveIndex index;
        EXPECT_FALSE(index.Open(databasePath()));
        return index.GetPaths().value;
    }

    std::vector<_ArchiveInfo> Rows(const QString& table) const
    {
        CArchiveIndex index;
        EXPECT_FALSE(index.Open(databasePath()));
        return index.GetArchives(table).value;
    }

    // kFound is the number of files the loader should list, and also the row count of a fully
    // indexed folder.
    static constexpr size_t kFound = 4;  // anna.usr, bert.USR, usr, sub/card.Usr
    QString folder;

private:
    QTemporaryDir m_root;
};

// Keeps the events moving until the dialog's folder load has ended.
inline bool WaitLoaded(const QDialog& dialog, std::chrono::seconds limit = std::chrono::seconds(60))
{
    // processEvents runs before the first check, so queued work gets a turn first, and again after
    // the mark clears, so events posted at the end are delivered. The function returns false only
    // when the deadline passes first.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    QCoreApplication::processEvents();
    while (dialog.property("loading").toBool()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QCoreApplication::processEvents();
        // The short sleep keeps the wait loop from spinning at full speed while a load runs
        // elsewhere.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    QCoreApplication::processEvents();
    return true;
}

}  // namespace openarchivetests
