/*
 * Feeds the wave configuration store a file damaged in one of many ways and checks that a read
 * gives defaults without touching the file until a class change rewrites it. ChannelLine builds
 * one channel's XML, ProfileOf wraps lines as one class's profile, and FileWithClassOne places a
 * chosen class 1 beside a good class 0 and makes class 1 current. DamageCases pairs each damaged
 * byte string with whether the class 0 profile should still be read. Damage inside class 1 leaves
 * class 0 intact, while damage to the file as a whole loses both.
 */
#include "OperateXML.h"
#include "WaveFileHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using settingtests::ReadBytes;
using settingtests::WaveFilePath;
using settingtests::WriteBytes;

QByteArray ChannelLine(int id, const char* enabled = "1", const char* visible = "1", const std::string& order = "")
{
    // An empty order gives the channel's natural place, id plus one, so a full set numbers its
    // channels 1 to kWaveChannelCount; for example, id 6 gets order 7.
    const std::string orderText = order.empty() ? std::to_string(id + 1) : order;
    return QByteArray("<Channel name=\"c\" id=\"") + QByteArray::number(id) + "\" enabled=\"" + enabled
           + "\" visible=\"" + visible + "\" order=\"" + orderText.c_str() + "\"/>";
}

QByteArray ProfileOf(int deviceClass, const QByteArray& channels)
{
    return "<Profile class=\"" + QByteArray::number(deviceClass) + "\">" + channels + "</Profile>";
}

// One valid line per id from 0 to kWaveChannelCount - 1, in id order, with every channel enabled
// and visible.
QByteArray EightChannels()
{
    QByteArray lines;
    for (int id = 0; id < kWaveChannelCount; ++id)
        lines += ChannelLine(id);
    return lines;
}

// A file whose class-1 profile is `channels` and which makes class 1 current; class 0 holds a good profile
// with channel 0 hidden, which must survive the damage next door.
QByteArray FileWithClassOne(const QByteArray& channels)
{
    // Hiding channel 0 in class 0 marks the stored profile, so the test can tell it from class 0's
    // defaults, where channel 0 is visible.
    QByteArray classZero;
    for (int id = 0; id < kWaveChannelCount; ++id)
        classZero += ChannelLine(id, "1", id == 0 ? "0" : "1");
    return "<?xml version=\"1.0\"?><WaveConfig current=\"1\">" + ProfileOf(0, classZero) + ProfileOf(1, channels)
           + "</WaveConfig>";
}

struct DamageCase
{
    const char* name;
    QByteArray bytes;
    bool classZeroSurvives;
};

std::vector<DamageCase> DamageCases()
{
    // Each list differs from a valid one in one way: seven or nine lines, id 2 twice with 3
    // missing, ids 0 and 1 swapped, enabled "yes", visible "2", order "six" or 0, or a channel
    // with no name attribute.
    QByteArray seven, nine, repeatedId, permuted, badEnabled, badVisible, badOrder, zeroOrder, noName;
    for (int id = 0; id < 7; ++id)
        seven += ChannelLine(id);
    nine = EightChannels() + ChannelLine(8);
    for (int id : {0, 1, 2, 2, 4, 5, 6, 7})
        repeatedId += ChannelLine(id);
    for (int id : {1, 0, 2, 3, 4, 5, 6, 7})
        permuted += ChannelLine(id);
    for (int id = 0; id < kWaveChannelCount; ++id) {
        badEnabled += ChannelLine(id, id == 3 ? "yes" : "1");
        badVisible += ChannelLine(id, "1", id == 5 ? "2" : "1");
        badOrder += ChannelLine(id, "1", "1", id == 6 ? "six" : "");
        zeroOrder += ChannelLine(id, "1", "1", id == 6 ? "0" : "");
        noName += id == 2 ? QByteArray("<Channel id=\"2\" enabled=\"1\" visible=\"1\" order=\"3\"/>") : ChannelLine(id);
    }
    const QByteArray good = FileWithClassOne(EightChannels());
    // The first ten cases damage only class 1, and ClassTwice appends a second class-1 profile
    // before the closing tag. The last five break the file itself: cut in half, empty, binary
    // bytes, every WaveConfig renamed, or 70 * 1024 = 71,680 spaces added before the first
    // profile.
    return {
        {"SevenChannels", FileWithClassOne(seven), true},
        {"NineChannels", FileWithClassOne(nine), true},
        {"RepeatedId", FileWithClassOne(repeatedId), true},
        {"PermutedIds", FileWithClassOne(permuted), true},
        {"EnabledNotAFlag", FileWithClassOne(badEnabled), true},
        {"VisibleNotAFlag", FileWithClassOne(badVisible), true},
        {"OrderNotANumber", FileWithClassOne(badOrder), true},
        {"OrderOutOfRange", FileWithClassOne(zeroOrder), true},
        {"ChannelWithoutName", FileWithClassOne(noName), true},
        {"ClassTwice", FileWithClassOne(EightChannels()).replace("</WaveConfig>", ProfileOf(1, EightChannels()) + "</WaveConfig>"), true},
        {"Truncated", good.left(good.size() / 2), false},
        {"Empty", QByteArray(), false},
        {"NotXml", QByteArray("\x00\x01garbage\xff", 10), false},
        {"WrongRoot", QByteArray(good).replace("WaveConfig", "Other"), false},
        {"Oversized", QByteArray(good).replace("<Profile", QByteArray(70 * 1024, ' ') + "<Profile"), false},
    };
}

class DamagedWaveFile : public testing::TestWithParam<DamageCase>
{
};

// A damaged class reads as its defaults, and a plain read leaves the file as it was; the next change of
// class writes a sound file again.
TEST_P(DamagedWaveFile, GivesDefaultsAndIsReplacedByTheNextWrite)
{
    testsupport::ScratchHome home;
    const QString path = WaveFilePath(home);
    ASSERT_TRUE(WriteBytes(path, GetParam().bytes));
    // The instance is const, yet its reads can still rewrite the file, as the end of the test
    // shows.
    const COperateXML store;

    const WaveConfig read = store.ReadWaveConfig();
    // With only class 1 damaged, the file still names class 1 as current, so that class's defaults
    // come back; an unreadable file falls back to class 0.
    const int expectedClass = GetParam().classZeroSurvives ? 1 : 0;
    if (GetParam().classZeroSurvives)
        EXPECT_EQ(read, DefaultWaveConfig(1));
    else
        EXPECT_EQ(read, DefaultWaveConfig(0));
    EXPECT_EQ(read.deviceClass, expectedClass);
    // A read with no class given writes nothing, even over a damaged file.
    EXPECT_EQ(ReadBytes(path), GetParam().bytes);

    // Class 1 reads as defaults in every case; where the file was unreadable, this also switches
    // the current class from 0 to 1.
    EXPECT_EQ(store.ReadWaveConfig(1), DefaultWaveConfig(1));
    // Reading class 0 switches class again; channel 0 stays hidden only if the stored class 0
    // survived, otherwise the defaults show it.
    const WaveConfig classZero = store.ReadWaveConfig(0);
    EXPECT_EQ(classZero.channels[0].visible, !GetParam().classZeroSurvives);
    // A fresh store also sees class 1 as defaults, and by now a class change has written the file
    // anew, so its bytes differ from the damaged ones.
    EXPECT_EQ(COperateXML().ReadWaveConfig(1), DefaultWaveConfig(1));
    EXPECT_NE(ReadBytes(path), GetParam().bytes);
}

// The lambda turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedWaveFile, testing::ValuesIn(DamageCases()),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// The same fixture undamaged reads as class 1 with every channel named c, enabled and visible, and
// class 0 keeps its hidden channel 0.
TEST(WaveConfigFileSanity, TheUndamagedFixtureReadsAsWritten)
{
    testsupport::ScratchHome home;
    ASSERT_TRUE(WriteBytes(WaveFilePath(home), FileWithClassOne(EightChannels())));
    const WaveConfig read = COperateXML().ReadWaveConfig();
    EXPECT_EQ(read.deviceClass, 1);
    for (const WaveChannel& channel : read.channels) {
        EXPECT_EQ(channel.name, QStringLiteral("c"));
        EXPECT_TRUE(channel.enabled && channel.visible);
    }
    EXPECT_FALSE(COperateXML().ReadWaveConfig(0).channels[0].visible);
}

}  // namespace
