// The removable-drive probe over a device tree and a mount table of the test's own.
#include "platform/drives/RemovableDrives.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class RemovableDrivesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // A removable disk sdb with partition sdb1, a fixed disk sda with sda1, as the kernel lays them out:
        // the class entries link to the device folders, and a partition's folder sits inside its disk's.
        Disk(QStringLiteral("sda"), "0");
        Disk(QStringLiteral("sdb"), "1");
        Partition(QStringLiteral("sda"), QStringLiteral("sda1"));
        Partition(QStringLiteral("sdb"), QStringLiteral("sdb1"));
        Disk(QStringLiteral("mmcblk0"), "1");
        for (const char* folder : {"fixed", "fixed/card", "media/user/STICK", "stick with space", "whole", "net"})
            ASSERT_TRUE(QDir().mkpath(Path(folder)));
    }

    QString Path(const QString& relative) const { return m_root.filePath(relative); }
    QString Path(const char* relative) const { return Path(QString::fromUtf8(relative)); }

    void Write(const QString& file, const QByteArray& content)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    void Disk(const QString& name, const QByteArray& removable)
    {
        const QString device = Path("sys/devices/block/" + name);
        ASSERT_TRUE(QDir().mkpath(device));
        Write(device + QStringLiteral("/removable"), removable + '\n');
        Link(device, name);
    }
    void Partition(const QString& disk, const QString& name)
    {
        const QString device = Path("sys/devices/block/" + disk + u'/' + name);
        ASSERT_TRUE(QDir().mkpath(device));
        Write(device + QStringLiteral("/partition"), "1\n");
        Link(device, name);
    }
    void Link(const QString& device, const QString& name)
    {
        ASSERT_TRUE(QDir().mkpath(Path("sys/class/block")));
        ASSERT_TRUE(QFile::link(device, Path("sys/class/block/" + name)));
    }

    platform::RemovableDrives Probe(const QByteArray& mounts)
    {
        Write(Path("mounts"), mounts);
        return platform::RemovableDrives({Path("sys"), Path("mounts"), {Path("media")}});
    }
    QByteArray Mount(const QByteArray& device, const char* folder) const
    {
        QByteArray place = Path(folder).toUtf8();
        place.replace(" ", "\\040");
        return device + ' ' + place + " ext4 rw,relatime 0 0\n";
    }

    QTemporaryDir m_root;
};

TEST_F(RemovableDrivesTest, TheDevicesFlagOrTheMediaPlaceDecides)
{
    const platform::RemovableDrives probe =
        Probe("/dev/root / ext4 rw 0 0\n" + Mount("/dev/sda1", "fixed") + Mount("/dev/sdb1", "fixed/card") +
              Mount("/dev/sdb1", "stick with space") + Mount("/dev/mmcblk0", "whole") +
              Mount("server:/share", "media/user/STICK") + Mount("/dev/sdb1", "net") + Mount("/dev/sda1", "net"));
    const struct
    {
        const char* folder;
        bool removable;
    } cases[] = {
        {"fixed", false},              // a partition of a fixed disk
        {"fixed/card", true},          // a removable disk's partition mounted inside the fixed one
        {"stick with space", true},    // a mount point with an escaped space
        {"whole", true},               // a whole removable disk, no partition
        {"media/user/STICK", true},    // no block device, but where removable media are mounted
        {"net", false},                // the later mount of the same place hides the earlier one
    };
    for (const auto& c : cases) {
        const QString file = Path(c.folder) + QStringLiteral("/DEMO.usr");
        Write(file, "x");
        EXPECT_EQ(probe.IsOnRemovableDrive(file), c.removable) << c.folder;
    }
    EXPECT_FALSE(probe.IsOnRemovableDrive(Path("fixed/card/missing.usr"))) << "a file that does not exist";
}

TEST_F(RemovableDrivesTest, NoMountTableOrNoDeviceEntryMeansNotRemovable)
{
    const QString file = Path("fixed/DEMO.usr");
    Write(file, "x");
    EXPECT_FALSE(platform::RemovableDrives({Path("sys"), Path("no-mounts"), {}}).IsOnRemovableDrive(file));
    EXPECT_FALSE(Probe(Mount("/dev/sdz1", "fixed")).IsOnRemovableDrive(file)) << "a device the tree does not know";
    EXPECT_FALSE(Probe(Mount("/dev/sdb1", "media")).IsOnRemovableDrive(Path("media/x")))
        << "only folders below the media place count, and the file must exist";
}

}  // namespace
