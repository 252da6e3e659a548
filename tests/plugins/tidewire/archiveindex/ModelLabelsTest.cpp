/*
 * Tests two ways of labelling a recording's device from its serial number, and the XML list of
 * device types that supplies labels. GetModelLabel maps the serial's fifth character to a fixed
 * model label. DeviceTypeLabel uses the file's format version to pick no label, that fixed label,
 * or the label a CDeviceTypeList gives for the serial's first three characters. The list is read
 * by LoadText or Load, and a failed read leaves the old list in place.
 */
#include "plugins/tidewire/archiveindex/DeviceTypeList.h"
#include "plugins/tidewire/archiveindex/ModelLabels.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace std::string_literals;

TEST(ArchiveModelLabels, TheFifthCharacterOfTheSerialNumberNamesTheModel)
{
    // Every character not in this map must give an empty label.
    const std::map<char, const char*> known = {
        {'1', "VLK-510"}, {'2', "VLK-510"}, {'3', "VLK-510"}, {'4', "VLK-510"}, {'5', "Q6"},
        {'6', "Q6A"},     {'7', "Q6T"},     {'8', "Q8T"},     {'D', "VLK-410"}, {'J', "VLK-420"},
        {'K', "VLK-420"}, {'L', "Q4S"},     {'M', "Q4A"},     {'N', "Q4T"},     {'T', "VLK-520"},
        {'U', "VLK-520"}, {'V', "VLK-520"}, {'W', "VLK-520"}};
    // Each byte value from 1 to 255 is tried at the fifth position, non-ASCII bytes included. 0 is
    // left out because a NUL ends the field.
    for (int c = 1; c < 256; ++c) {
        const char character = static_cast<char>(c);
        const std::string serial = "Q4L0"s + character + "12345";
        const auto found = known.find(character);
        const QString expected = found == known.end() ? QString() : QString::fromLatin1(found->second);
        EXPECT_EQ(GetModelLabel(serial), expected) << "character " << c;
    }
    // Too short, or cut short by a NUL inside its field: no fifth character, no label.
    EXPECT_EQ(GetModelLabel("Q4L0"), QString());
    EXPECT_EQ(GetModelLabel(""), QString());
    // NULs at the third and fourth positions end the field before a fifth character, although
    // bytes follow.
    EXPECT_EQ(GetModelLabel("Q4\0\0L12345"s), QString());
}

TEST(ArchiveModelLabels, TheFormatVersionChoosesWhereTheLabelComesFrom)
{
    CDeviceTypeList types;
    // A one-entry list whose code "Q4L" gives "Q4 Auto".
    ASSERT_TRUE(types.LoadText("<T><DeviceType><IDCode>Q4L</IDCode><Label>Q4 Auto</Label></DeviceType></T>"));
    // Fifth character 'L' gives the fixed "Q4S", and the first three characters "Q4L" give the
    // list's "Q4 Auto". The trailing NULs pad the field.
    const std::string serial = "Q4L0L123456789012345"s + '\0' + '\0';
    struct Case
    {
        uint32_t version;
        std::string serial;
        const char* label;
    };
    // Up to 0x15000000 no label is given. From 0x15000001 through 0x20000000 the fixed label is
    // used, so "Q4L09" gets nothing, since '9' is not mapped. From 0x20000001 on only the list is
    // used: "Q6A0L" gets nothing, because its fifth character is not tried when the list has no
    // "Q6A", and serials that are too short or cut by a NUL get nothing.
    for (const Case& c : {Case{0x10000003, serial, ""}, Case{0x15000000, serial, ""}, Case{0x15000001, serial, "Q4S"},
                          Case{0x15000102, serial, "Q4S"}, Case{0x15000102, "Q4L09", ""}, Case{0x20000000, serial, "Q4S"},
                          Case{0x20000001, serial, "Q4 Auto"}, Case{0xFFFFFFFF, serial, "Q4 Auto"},
                          Case{0x20000001, "Q6A0L", ""}, Case{0x20000001, "Q4"s, ""}, Case{0x20000001, "Q4\0L"s, ""}})
        EXPECT_EQ(DeviceTypeLabel(c.version, c.serial, types), QString::fromLatin1(c.label))
            << std::hex << c.version << " " << c.serial;
}

TEST(ArchiveDeviceTypeList, ReadsTheTypesFromTheFirstDeviceTypeElementOn)
{
    CDeviceTypeList types;
    // Reading starts at the first DeviceType element. After it, sibling elements of any name are
    // read, with their children in any order. Entries without a label or with an empty code are
    // dropped, and nothing after the closing root element is read. The declared ISO-8859-1
    // encoding turns byte 0xDC into Ü.
    ASSERT_TRUE(types.LoadText(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
        "<!-- device types -->\n"
        "<Types>\n"
        "  <Other><IDCode>XX1</IDCode><Label>before the first type</Label></Other>\n"
        "  <DeviceType><IDCode>Q4L</IDCode><Label>Q4S</Label></DeviceType>\n"
        "  <Whatever attribute=\"x\"><Label>Q6 \xdc""ber</Label><IDCode>Q6A</IDCode></Whatever>\n"
        "  <DeviceType><IDCode>Q4L</IDCode><Label>Q4S plus</Label></DeviceType>\n"
        "  <DeviceType><IDCode>NOL</IDCode></DeviceType>\n"
        "  <DeviceType><IDCode></IDCode><Label>no code</Label></DeviceType>\n"
        "</Types>\n"
        "<Second><DeviceType><IDCode>ZZZ</IDCode><Label>not read</Label></DeviceType></Second>\n"));
    const std::vector<CDeviceTypeList::DeviceType> expected = {
        {QStringLiteral("Q4L"), QStringLiteral("Q4S")},
        {QStringLiteral("Q6A"), QStringLiteral("Q6 \u00dcber")},
        {QStringLiteral("Q4L"), QStringLiteral("Q4S plus")}};
    EXPECT_EQ(types.Types(), expected);
    // The code "Q4L" appears twice, and the later entry's label is the one found.
    EXPECT_EQ(types.FindLabel("Q4L"), QStringLiteral("Q4S plus"));
    EXPECT_EQ(types.FindLabel("Q6A"), QStringLiteral("Q6 \u00dcber"));
    // Codes match case-sensitively.
    EXPECT_EQ(types.FindLabel("q4l"), std::nullopt);
    // "XX1" came before the first DeviceType and was never read.
    EXPECT_EQ(types.FindLabel("XX1"), std::nullopt);
    EXPECT_EQ(types.FindLabel("NOL"), std::nullopt);
    EXPECT_EQ(types.FindLabel("ZZZ"), std::nullopt);
}

TEST(ArchiveDeviceTypeList, AFileThatCannotBeReadLeavesTheListAsItWas)
{
    QTemporaryDir program;
    // A folder name with accented letters checks that the path is built and opened without losing
    // characters.
    const QString folder = program.filePath(QStringLiteral("Programme \u00e9t\u00e9"));
    const QString path = DeviceTypeListPath(folder);
    // The list file sits at Config/DeviceType.xml under the given folder.
    ASSERT_EQ(path, folder + QStringLiteral("/Config/DeviceType.xml"));

    CDeviceTypeList types;
    // A missing file fails to load.
    EXPECT_FALSE(types.Load(path));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Config")));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<T><DeviceType><IDCode>Q4L</IDCode><Label>Q4S</Label></DeviceType></T>");
    }
    ASSERT_TRUE(types.Load(path));
    // Each broken text fails, and the label loaded from the file is still found afterwards.
    for (const char* broken : {"<T><DeviceType><IDCode>Q4L</IDCode>", "", "not xml at all", "<T></U>"}) {
        EXPECT_FALSE(types.LoadText(broken)) << broken;
        EXPECT_EQ(types.FindLabel("Q4L"), QStringLiteral("Q4S")) << broken;
    }
    // A root without types is read and gives an empty list.
    EXPECT_TRUE(types.LoadText("<T><Other/></T>"));
    // A root without types still counts as a successful read, and it replaces the earlier list
    // with an empty one.
    EXPECT_TRUE(types.Types().empty());
}

}  // namespace
