// Reading a user file's identity, the open file, and the removable drive the command starts on.
#include "ArchiveFolderFixture.h"

#include "plugins/tidewire/openarchive/ArchiveSearch.h"
#include "plugins/tidewire/openarchive/RemovableArchiveDrive.h"

#include <QDir>

namespace {

using namespace openarchivetests;
using openarchive::ArchiveRead;
using openarchive::CArchiveSearch;

class ArchiveSearchTest : public ArchiveFolderFixture
{
};

// ReadArchiveInfo returns Read for both the archive and the card layout, NotArchive for a file
// without the magic, and Unreadable for a file that cannot be opened.
TEST_F(ArchiveSearchTest, ReadsIdentityOfBothLayoutsAndRefusesOtherFiles)
{
    CDeviceTypeList types;
    // The type list maps the ID code "XYZ" to the label "Q9". The card's serial begins with that
    // code, and its type reads as "Q9".
    ASSERT_TRUE(types.LoadText("<T><DeviceType><IDCode>XYZ</IDCode><Label>Q9</Label></DeviceType></T>"));
    const CArchiveSearch search(QString(), types);

    _ArchiveInfo archive;
    EXPECT_EQ(search.ReadArchiveInfo(archive, folder + QStringLiteral("anna.usr")), ArchiveRead::Read);
    EXPECT_EQ(archive.patientName, "Anna Berg");
    EXPECT_EQ(archive.deviceSN, "SN-0001");
    EXPECT_TRUE(archive.deviceType.isEmpty()) << "the archive layout has no device type";

    const QString later = folder + QStringLiteral("later.usr");
    cardgen::DeviceFields device;
    device.serial = "XYZ0000000000000000000000";  // longer than the index keeps
    cardgen::UsrWriter().version(0x20000102).device(device).write(later.toStdString());
    _ArchiveInfo card;
    EXPECT_EQ(search.ReadArchiveInfo(card, later), ArchiveRead::Read);
    EXPECT_EQ(card.deviceType, QStringLiteral("Q9"));
    // The 25-character serial is stored cut to 20 characters.
    EXPECT_EQ(card.deviceSN.size(), 20u);

    _ArchiveInfo other;
    EXPECT_EQ(search.ReadArchiveInfo(other, folder + QStringLiteral("broken.usr")), ArchiveRead::NotArchive);
    EXPECT_EQ(search.ReadArchiveInfo(other, folder + QStringLiteral("missing.usr")), ArchiveRead::Unreadable);
    EXPECT_FALSE(search.IsArchiveFile(folder + QStringLiteral("broken.usr")));
    EXPECT_TRUE(search.IsArchiveFile(folder + QStringLiteral("anna.usr")));
}

// Offsets that lead outside the file or to the wrong tag leave only those fields empty, and the
// file still reads as Read.
TEST_F(ArchiveSearchTest, BlocksOutOfReachReadAsEmpty)
{
    const QString path = folder + QStringLiteral("odd.usr");
    archivegen::ArchiveFile file;
    file.memoryCopy = false;
    std::vector<uint8_t> bytes = file.build().bytes;
    // The patient block points past the end, the device block at a byte that is not its tag.
    const uint32_t far = 0x7FFFFFF0;
    std::memcpy(bytes.data() + 24, &far, 4);
    const uint32_t wrong = 2;
    std::memcpy(bytes.data() + 16, &wrong, 4);
    ASSERT_TRUE(archivegen::writeFile(path.toStdString(), bytes));

    _ArchiveInfo info;
    EXPECT_EQ(CArchiveSearch(QString(), CDeviceTypeList()).ReadArchiveInfo(info, path), ArchiveRead::Read);
    EXPECT_TRUE(info.patientName.empty());
    EXPECT_TRUE(info.deviceSN.empty());
}

// The file given to the search as the open one counts as a user file even though broken.usr lacks
// the magic, while a search with no open file refuses it.
TEST_F(ArchiveSearchTest, OpenFileCountsAsUserFileWithoutItsMagic)
{
    const QString open = folder + QStringLiteral("broken.usr");
    const CArchiveSearch search(open, CDeviceTypeList());
    EXPECT_TRUE(search.IsArchiveFile(open));
    EXPECT_FALSE(CArchiveSearch(QString(), CDeviceTypeList()).IsArchiveFile(open));
}

// The drive search takes the roots in order and returns the first root that is removable and holds
// user files directly in it.
TEST_F(ArchiveSearchTest, RemovableDriveIsTheFirstRemovableRootHoldingUserFilesInItsRoot)
{
    const QString onlySub = folder + QStringLiteral("sub");   // user files only in a subfolder
    const QString withFiles = folder;                          // user files in its root
    const QString fixed = folder + QStringLiteral("sub/deeper");
    // Everything outside sub/deeper counts as removable. The first call therefore skips fixed and
    // the missing folder and returns folder.
    const auto removable = [&](const QString& path) { return !path.startsWith(fixed); };

    EXPECT_EQ(openarchive::FindRemovableArchiveDrive({fixed, onlySub + QStringLiteral("/deeper-missing"), withFiles},
                                                     removable),
              std::optional<QString>(folder));
    // After the rebuild, sub holds a user file only in inner/, so it is not chosen.
    QDir(onlySub).removeRecursively();
    QDir().mkpath(onlySub + QStringLiteral("/inner"));
    WriteArchive(onlySub + QStringLiteral("/inner/x.usr"), "X", "SN");
    EXPECT_EQ(openarchive::FindRemovableArchiveDrive({onlySub}, removable), std::nullopt);
    // A root full of user files is still not chosen when the predicate calls nothing removable.
    EXPECT_EQ(openarchive::FindRemovableArchiveDrive({withFiles}, [](const QString&) { return false; }),
              std::nullopt);
}

}  // namespace
