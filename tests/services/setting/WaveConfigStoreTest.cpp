/*
 * Checks the wave configuration store: per-class defaults, the round trip through the XML file,
 * each class's choices kept across class changes, refusal of configurations it could not read
 * back, and the outcome reported when writing fails. ReadWaveConfig with a class makes that class
 * current and returns its stored choices or its defaults, and the call without a class reads
 * whichever class is current. ChangeWaveConfig returns a WaveStoreOutcome, checked here as Stored,
 * InvalidConfig, WriteFailed or NoConfigFolder. The store tests run under a ScratchHome, so the
 * file lands in a temporary home.
 */
#include "OperateXML.h"
#include "WaveFileHelpers.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using settingtests::ReadBytes;
using settingtests::WaveFilePath;

TEST(WaveConfigDefaults, ClassTwoShowsEveryChannelTheOthersHideSpO2AndPulse)
{
    // Class 2 has every channel enabled and visible; classes 0 and 1 switch channels 4 and 7 off
    // in both flags, so class 1 channel 4 gives shown = false.
    for (int deviceClass : {0, 1, 2}) {
        const WaveConfig config = DefaultWaveConfig(deviceClass);
        EXPECT_EQ(config.deviceClass, deviceClass);
        for (int i = 0; i < kWaveChannelCount; ++i) {
            const bool shown = deviceClass == 2 || (i != 4 && i != 7);
            EXPECT_EQ(config.channels[i].id, i);
            EXPECT_EQ(config.channels[i].enabled, shown) << deviceClass << " channel " << i;
            EXPECT_EQ(config.channels[i].visible, shown) << deviceClass << " channel " << i;
        }
    }
    // A class outside 0 to 2 gives class 0's defaults with the class number included, since the
    // whole struct must compare equal.
    EXPECT_EQ(DefaultWaveConfig(7), DefaultWaveConfig(0));
    EXPECT_EQ(WaveDeviceLabel(0), QStringLiteral("KV13"));
    EXPECT_EQ(WaveDeviceLabel(1), QStringLiteral("KV15"));
    EXPECT_EQ(WaveDeviceLabel(2), QStringLiteral("KV2"));
}

TEST(WaveConfigStore, RoundTripsThroughTheFileInTheUsersConfigFolder)
{
    testsupport::ScratchHome home;
    const COperateXML store;
    // The later tests rely on FilePath being the helper's path under the scratch home.
    ASSERT_EQ(store.FilePath(), WaveFilePath(home));

    // Without a file every read gives the defaults and creates nothing.
    EXPECT_EQ(store.ReadWaveConfig(), DefaultWaveConfig(0));
    EXPECT_FALSE(QFile::exists(store.FilePath()));

    WaveConfig changed = DefaultWaveConfig(1);
    changed.channels[2].visible = false;
    changed.channels[4].enabled = true;
    changed.channels[5].order = 3;
    // Markup characters, both quote kinds, non-ASCII letters and a CDATA end marker in one name
    // must survive escaping in the file.
    changed.channels[6].name = QStringLiteral("<Rate & \"breaths\"> 'x' \u03a9\u00e9 ]]>");
    ASSERT_EQ(store.ChangeWaveConfig(changed), WaveStoreOutcome::Stored);

    // A second instance must read from the file, not from anything the first one holds.
    const COperateXML another;
    EXPECT_EQ(another.ReadWaveConfig(), changed);
    EXPECT_EQ(another.ReadWaveConfig(1), changed);
    // Only the file itself is left in the folder: the temporary file was renamed into place.
    EXPECT_EQ(QDir(QFileInfo(store.FilePath()).absolutePath()).entryList(QDir::Files),
              QStringList{QStringLiteral("WaveConfig.xml")});
}

TEST(WaveConfigStore, KeepsEachClassesChoicesAcrossClassChanges)
{
    testsupport::ScratchHome home;
    const COperateXML store;

    ASSERT_EQ(store.ReadWaveConfig(2), DefaultWaveConfig(2));
    WaveConfig kv2 = DefaultWaveConfig(2);
    kv2.channels[4].visible = false;
    kv2.channels[7].enabled = false;
    ASSERT_EQ(store.ChangeWaveConfig(kv2), WaveStoreOutcome::Stored);

    // KV2, then a first-generation card (KV15), then KV13, then KV2 again: each class first gets its own
    // defaults, and coming back finds the choices made before.
    EXPECT_EQ(store.ReadWaveConfig(1), DefaultWaveConfig(1));
    // The class-1 read made class 1 current, so the plain read now follows it.
    EXPECT_EQ(store.ReadWaveConfig(), DefaultWaveConfig(1));
    WaveConfig kv15 = DefaultWaveConfig(1);
    kv15.channels[1].visible = false;
    ASSERT_EQ(store.ChangeWaveConfig(kv15), WaveStoreOutcome::Stored);
    EXPECT_EQ(store.ReadWaveConfig(0), DefaultWaveConfig(0));
    EXPECT_EQ(store.ReadWaveConfig(2), kv2);
    EXPECT_EQ(store.ReadWaveConfig(), kv2);
    EXPECT_EQ(store.ReadWaveConfig(1), kv15);

    // Asking again for the class already current writes nothing.
    const QByteArray before = ReadBytes(store.FilePath());
    // Both the bytes and the modification time must stay the same, so even rewriting identical
    // content would fail here.
    const QDateTime stamp = QFileInfo(store.FilePath()).lastModified();
    EXPECT_EQ(store.ReadWaveConfig(1), kv15);
    EXPECT_EQ(ReadBytes(store.FilePath()), before);
    EXPECT_EQ(QFileInfo(store.FilePath()).lastModified(), stamp);
}

TEST(WaveConfigStore, RefusesConfigurationsItCouldNotReadBack)
{
    testsupport::ScratchHome home;
    const COperateXML store;

    // Swapping two entries leaves ids out of their positions, a file the reader would reject, so
    // the store refuses it and writes nothing.
    WaveConfig permuted = DefaultWaveConfig(2);
    std::swap(permuted.channels[0], permuted.channels[1]);
    EXPECT_EQ(store.ChangeWaveConfig(permuted), WaveStoreOutcome::InvalidConfig);
    WaveConfig foreignClass = DefaultWaveConfig(2);
    foreignClass.deviceClass = 3;
    EXPECT_EQ(store.ChangeWaveConfig(foreignClass), WaveStoreOutcome::InvalidConfig);
    EXPECT_FALSE(QFile::exists(store.FilePath()));
}

TEST(WaveConfigStore, ReportsAFileThatCannotBeWritten)
{
    testsupport::ScratchHome home;
    // A plain file where the configuration folder belongs.
    ASSERT_TRUE(settingtests::WriteBytes(home.path() + QStringLiteral("/.local/share/Quillon/Config"), "x"));
    // The config folder's path is a plain file, so the write fails, yet the read still gives
    // defaults.
    const COperateXML store;
    EXPECT_EQ(store.ChangeWaveConfig(DefaultWaveConfig(1)), WaveStoreOutcome::WriteFailed);
    EXPECT_EQ(store.ReadWaveConfig(1), DefaultWaveConfig(1));

    // A store built with a default-constructed QString as its folder reports NoConfigFolder and
    // still reads defaults.
    EXPECT_EQ(COperateXML(QString()).ChangeWaveConfig(DefaultWaveConfig(1)), WaveStoreOutcome::NoConfigFolder);
    EXPECT_EQ(COperateXML(QString()).ReadWaveConfig(2), DefaultWaveConfig(2));
}

}  // namespace
