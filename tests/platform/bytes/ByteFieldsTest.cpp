/*
 * Checks that ByteReader reads little- and big-endian fields at any offset of a byte span, that a
 * field reaching past the span's end reads as empty, and that ByteWriter writes only fields that
 * fit, leaving the bytes unchanged when one does not.
 */
#include "platform/bytes/ByteFields.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

using platform::ByteReader;
using platform::ByteWriter;

TEST(ByteFields, ReadsBothByteOrders)
{
    const std::array<uint8_t, 8> bytes{0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE, 0x80, 0x00};
    const ByteReader reader(bytes);
    EXPECT_EQ(reader.le16(0), 0x0201);
    EXPECT_EQ(reader.be16(0), 0x0102);
    EXPECT_EQ(reader.le32(0), 0x04030201u);
    EXPECT_EQ(reader.be32(0), 0x01020304u);
    // Bytes 4 and 5 are 0xFF and 0xFE, so little-endian gives 0xFEFF, which as a signed 16-bit
    // value is -257.
    EXPECT_EQ(reader.le16s(4), -257);
    EXPECT_EQ(reader.le64(0), 0x0080FEFF04030201ull);
    EXPECT_EQ(reader.le32(3), 0x80FEFF04u);  // unaligned offsets are fine
}

TEST(ByteFields, FieldsOutsideTheSpanReadAsEmptyAndAreNotWritten)
{
    std::array<uint8_t, 4> bytes{1, 2, 3, 4};
    const ByteReader reader(bytes);
    EXPECT_FALSE(reader.le32(1));
    EXPECT_FALSE(reader.u8(4));
    EXPECT_FALSE(reader.le16(std::numeric_limits<size_t>::max()));
    EXPECT_FALSE(reader.slice(2, std::numeric_limits<size_t>::max()));
    // Only one byte lies at offset 3 of the four, so asking for two gives an empty span, not a
    // shorter one.
    EXPECT_EQ(reader.sub(3, 2).size(), 0u);
    // The sub-span covers the bytes 2, 3 and 4; its offset 1 holds 3 then 4, so 0x0403.
    EXPECT_EQ(reader.sub(1, 3).le16(1), 0x0403);

    ByteWriter writer(bytes);
    EXPECT_FALSE(writer.le32(1, 0xAAAAAAAA));
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_TRUE(writer.be16(2, 0xBEEF));
    EXPECT_TRUE(writer.le16(0, 0xBEEF));
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0xEF, 0xBE, 0xBE, 0xEF}));
}
