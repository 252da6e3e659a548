/*
 * Checks how the user-file reader works out its format flags and model-family text from the file's
 * version word, the device record's model word, an extended device record and the current card
 * source's answer. A table of rows drives one parameterised test: each row writes a file through
 * the fixture, opens it, and compares the version, both family texts and the flags. A second test
 * counts calls to the context's currentModelFamily callback to show that each Open asks it once
 * and keeps the answer until the next Open. A last test calls the free ModelFamilyText rule
 * directly, with no file.
 */
#include "app/data/cardfiles/UsrFileFormat.h"
#include "tests/app/data/usr/UsrFileFixture.h"

using cardgen::UsrWriter;

namespace usrtest {
namespace {

// One row of the flags table: what the writer puts into the file, what the current card source
// answers, and the values the reader must report.
struct FlagsCase
{
    uint32_t version;
    uint16_t modelWord;
    bool deviceEx;
    const char* currentFamily;  // the current card source's answer; "" when there is none
    const char* family;         // the family the reader goes by
    const char* ownFamily;      // the family of the file's own records
    uint32_t flags;
};

// The case's name in test names, from what sets it apart: "Version15000200Model1000CurrentKv2".
std::string CaseName(const FlagsCase& row)
{
    // The hex, uppercase and zero-fill settings stay on the stream, so setw pads both numbers:
    // version 0x15000200 with model 0x1000 gives "Version15000200Model1000".
    std::ostringstream name;
    name << std::hex << std::uppercase << std::setfill('0') << "Version" << std::setw(8) << row.version << "Model"
         << std::setw(4) << row.modelWord << (row.deviceEx ? "WithExtendedRecord" : "")
         << (*row.currentFamily ? "Current" : "") << row.currentFamily;
    return name.str();
}

// Lets gtest print a failing row by its case name instead of as raw bytes.
void PrintTo(const FlagsCase& row, std::ostream* out) { *out << CaseName(row); }

class UsrFormatFlagsTest : public UsrFileTest, public testing::WithParamInterface<FlagsCase>
{
};

TEST_P(UsrFormatFlagsTest, FlagsFromVersionAndModelFamily)
{
    const FlagsCase& row = GetParam();
    cardgen::DeviceFields device;
    device.modelWord = row.modelWord;
    UsrWriter writer;
    writer.version(row.version).device(device);
    // Adds an extended device record with default fields. The 0x2000xxxx rows need it to open.
    if (row.deviceEx)
        writer.deviceEx({});
    // Set before the open, because Open calls the context callback and that callback returns this
    // member.
    m_currentFamily = QString::fromLatin1(row.currentFamily);
    ASSERT_TRUE(WriteAndOpen(writer));
    EXPECT_EQ(m_reader.GetFormatVersion(), row.version);
    EXPECT_EQ(m_reader.ModelFamilyText(), QString::fromLatin1(row.family));
    EXPECT_EQ(m_reader.OwnModelFamilyText(), QString::fromLatin1(row.ownFamily));
    EXPECT_EQ(m_reader.GetFormatFlags(), row.flags);
}

// The expected flags are spelled out row by row. They depend on the version's low bytes as well as
// on the family: 0x15000200 with model 0x2000 gives 15, while 0x15000300 with the same model gives
// 7.
INSTANTIATE_TEST_SUITE_P(
    Versions, UsrFormatFlagsTest,
    testing::Values(FlagsCase{0x15000102, 0x2000, false, "", "Kv1Auto", "Kv1Auto", 3},
                    FlagsCase{0x10000003, 0x2000, false, "", "Kv1Auto", "Kv1Auto", 0},
                    FlagsCase{0x15000001, 0x0000, false, "", "Kv1CPAP", "Kv1CPAP", 0},
                    FlagsCase{0x15000200, 0x2000, false, "", "Kv1Auto", "Kv1Auto", 15},
                    FlagsCase{0x15000200, 0x4000, false, "", "Kv1BPAP", "Kv1BPAP", 15},
                    FlagsCase{0x15000200, 0x1000, false, "", "Kv1CPAP", "Kv1CPAP", 7},
                    FlagsCase{0x15000300, 0x2000, false, "", "Kv1Auto", "Kv1Auto", 7},
                    FlagsCase{0x15000301, 0x7000, false, "", "Kv1CPAP", "Kv1CPAP", 7},
                    FlagsCase{0x20000301, 0x0000, true, "", "Kv2", "Kv2", 15},
                    FlagsCase{0x20000302, 0x0000, true, "", "Kv2", "Kv2", 7},
                    FlagsCase{0x80000100, 0x2000, false, "", "Kv1Auto", "Kv1Auto", 2},
                    // The current card source's family goes first.
                    FlagsCase{0x15000200, 0x1000, false, "Kv2", "Kv2", "Kv1CPAP", 15}),
    [](const testing::TestParamInfo<FlagsCase>& info) { return CaseName(info.param); });

// The current card source is asked once at each open; its answer holds for the flags and every day-block lookup
// until the file closes.
TEST_F(UsrFileTest, CurrentModelFamilyAskedOnceAtEachOpen)
{
    // This context sets only currentModelFamily. Each call bumps the counter and returns the
    // fixture member.
    int asked = 0;
    VelkFile::UsrFileContext context;
    context.currentModelFamily = [&] {
        ++asked;
        return m_currentFamily;
    };
    m_reader.SetContext(context);
    cardgen::DeviceFields device;
    device.modelWord = 0x1000;
    cardgen::DayData day = cardgen::marchDay(1, 90);
    day.blocks = {cardgen::DayBlockData{0x81, 2, {20, 90}, {}}};
    m_currentFamily = QStringLiteral("Kv2");
    ASSERT_TRUE(WriteAndOpen(UsrWriter().version(0x15000200).device(device).day(day)));
    EXPECT_EQ(asked, 1);

    // Clearing the member after the open is the test. If the reader asked again, it would fall
    // back to Kv1CPAP from model 0x1000. Seeing "Kv2" and flags 15 proves that it used the answer
    // it kept.
    m_currentFamily.clear();
    for (int lookup = 0; lookup < 3; ++lookup)
        EXPECT_EQ(m_reader.DayBlock(m_reader.Days().front(), 0x81).size(), 5u + 2u);
    EXPECT_EQ(m_reader.ModelFamilyText(), "Kv2");
    EXPECT_EQ(m_reader.GetFormatFlags(), 15u);
    EXPECT_EQ(asked, 1);

    // Reopening the same file asks the source again and gets the empty answer. The result then
    // matches the table row for 0x15000200 with model 0x1000: Kv1CPAP and flags 7.
    ASSERT_TRUE(m_reader.Open(QString::fromStdString(m_path.string())));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(m_reader.ModelFamilyText(), "Kv1CPAP");
    EXPECT_EQ(m_reader.GetFormatFlags(), 7u);
    EXPECT_EQ(asked, 2);
}

TEST(UsrModelFamily, RuleWithoutAFile)
{
    using VelkData::ModelFamilyText;
    // At version 0x20000001 the family is "special" without the extended record and "Kv2" with it.
    EXPECT_EQ(ModelFamilyText(0x20000001, false, std::nullopt), "special");
    EXPECT_EQ(ModelFamilyText(0x20000001, true, std::nullopt), "Kv2");
    // With an extended record and model word 0x4000 at version 0x20000000, the family follows the
    // model word.
    EXPECT_EQ(ModelFamilyText(0x20000000, true, 0x4000), "Kv1BPAP");
    // With no model word at 0x15000001 the answer is Kv1CPAP, the same as model word 0 in the
    // flags table.
    EXPECT_EQ(ModelFamilyText(0x15000001, false, std::nullopt), "Kv1CPAP");
    EXPECT_EQ(ModelFamilyText(0x15000001, false, 0xA000), "Kv1Auto");  // bit 15 is not part of the family
}

}  // namespace
}  // namespace usrtest
