/*
 * Exercises Hearthkit's conversion calls: in-place byte swaps, BCD and hex text, the legacy
 * single-byte text conversions and their round trips, UTF-8 in both directions with replacement of
 * malformed input, splitting text into fixed-width pieces, and two fixed platform answers. Buffers
 * that the kit allocates are handed back through its own FreeBuffer or FreeBuffers calls.
 */
#include "KitHandle.h"

#include <gtest/gtest.h>

#include <array>

TEST(HearthkitConversions, BytesBcdAndHex)
{
    auto kit = makeKit();
    ASSERT_TRUE(kit);
    std::array<uint8_t, 4> four{1, 2, 3, 4};
    EXPECT_EQ(kit->SwapBytes4(four.data()), four.data());
    EXPECT_EQ(four, (std::array<uint8_t, 4>{4, 3, 2, 1}));
    std::array<uint8_t, 2> two{0xAB, 0xCD};
    EXPECT_EQ(kit->SwapBytes2(two.data()), two.data());
    EXPECT_EQ(two, (std::array<uint8_t, 2>{0xCD, 0xAB}));

    // The tens go in the high nibble and the ones in the low nibble, so 59 gives 0x59; past 99 the
    // tens no longer fit in four bits: 100 has ten tens (0xA0), and 255 has 25 tens, of which only
    // the low nibble 9 survives, giving 0x95.
    const struct { uint8_t value; uint8_t bcd; } bcdCases[] = {
        {0, 0x00}, {9, 0x09}, {10, 0x10}, {59, 0x59}, {99, 0x99}, {100, 0xA0}, {255, 0x95}};
    for (const auto& c : bcdCases)
        EXPECT_EQ(kit->ByteToBcd(c.value), c.bcd) << int(c.value);

    std::array<char, 5> hex{'x', 'x', 'x', 'x', 'x'};
    kit->ByteToHexText(0x0A, hex.data());
    EXPECT_EQ(hex, (std::array<char, 5>{'0', 'A', ' ', '\0', 'x'}));  // exactly four bytes written
    kit->ByteToHexText(0xF3, hex.data());
    EXPECT_STREQ(hex.data(), "F3 ");
}

TEST(HearthkitConversions, AnsiTextAndSerialNumberOrder)
{
    auto kit = makeKit();
    // The cases show the first four characters reversed only when the text starts with "08" and
    // has at least four characters, so "08A" and "18AB" come back unchanged, while the other bytes
    // are read through the legacy character set.
    const struct { const char* ansi; QString expected; } cases[] = {
        {"08AB12", "BA8012"},
        {"08AB", "BA80"},
        {"08A", "08A"},
        {"18AB", "18AB"},
        {"", ""},
        // serial texts of any length are reordered, and never cut short
        {"08AB567890123456789012345678901234567890123456789012345678901234567890",
         "BA80567890123456789012345678901234567890123456789012345678901234567890"},
        {"caf\xE9 \x80 \x9F", QString::fromUtf8("café € Ÿ")},
        {"\x81\x8D\x8F\x90\x9D", QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit->AnsiToString(c.ansi), c.expected) << c.ansi;
    EXPECT_EQ(kit->AnsiToString(nullptr), QString());
}

TEST(HearthkitConversions, WideToAnsiGivesTerminatedLegacyBytesThatReadBack)
{
    auto kit = makeKit();
    // Characters the legacy set cannot hold become one '?' each, and the emoji also yields a
    // single '?', so that case cannot read back and skips the round trip.
    const struct { QString text; std::string bytes; bool survives; } cases[] = {
        {QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"),
         "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F",
         true},
        {QString::fromUtf16(u"\u0081\u009D"), "\x81\x9D", true},
        {QString::fromUtf8("Zoë 172 cm"), "Zo\xEB 172 cm", true},
        {QString::fromUtf8("a😀Жb"), "a??b", false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        char* buffer = nullptr;
        // The returned length counts the terminating zero, so the empty text returns 1.
        EXPECT_EQ(kit->WideToAnsi(c.text, &buffer), static_cast<int>(c.bytes.size() + 1)) << c.bytes;
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(std::string(buffer), c.bytes);
        if (c.survives) {
            EXPECT_EQ(kit->AnsiToString(buffer), c.text);
        }
        kit->FreeBuffer(buffer);
    }
}

TEST(HearthkitConversions, Utf8BothWays)
{
    auto kit = makeKit();
    // Each malformed case shows how many U+FFFD replacements a bad sequence costs: one for the
    // truncated sequence, two for the overlong form and three for the encoded surrogate.
    const struct { std::string utf8; QString text; } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"Zo\xC3\xAB \xF0\x9F\x98\x80", QString::fromUtf8("Zoë 😀")},
        {"a\xC3" "b", QString::fromUtf16(u"a\uFFFDb")},        // truncated sequence
        {"\xC0\xAF", QString::fromUtf16(u"\uFFFD\uFFFD")},      // overlong '/'
        {"\xED\xA0\x80", QString::fromUtf16(u"\uFFFD\uFFFD\uFFFD")},  // encoded surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kit->DecodeUtf8(c.utf8.c_str()), c.text) << c.utf8;
        EXPECT_EQ(kit->FromUtf8(c.utf8.c_str()), c.text);
        QString assigned = "old";
        kit->Utf8ToString(c.utf8.c_str(), &assigned);
        EXPECT_EQ(assigned, c.text);

        char16_t* wide = nullptr;
        // The count is in UTF-16 units plus the terminator, so the emoji counts two.
        EXPECT_EQ(kit->Utf8ToWide(c.utf8, &wide), c.text.size() + 1);
        ASSERT_NE(wide, nullptr);
        EXPECT_EQ(QString::fromUtf16(wide), c.text);
        kit->FreeBuffers(wide, nullptr);
    }
    EXPECT_EQ(kit->WideToUtf8(QString::fromUtf8("Zoë 😀")), "Zo\xC3\xAB \xF0\x9F\x98\x80");
    EXPECT_EQ(kit->WideToUtf8(QString()), "");
    EXPECT_EQ(kit->DecodeUtf8(nullptr), QString());
    QString assigned = "old";
    kit->Utf8ToString(nullptr, &assigned);
    EXPECT_TRUE(assigned.isEmpty());
}

TEST(HearthkitConversions, SplitTextAppendsPieces)
{
    auto kit = makeKit();
    // Pieces are appended after the existing entry; a text that divides evenly still ends with an
    // empty piece, the empty text yields one empty piece, and a width of zero or below keeps the
    // text whole.
    const struct { QString text; int width; QStringList pieces; } cases[] = {
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"abcdefghij", 5, {"abcde", "fghij", ""}},
        {"", 3, {""}},
        {"abc", 0, {"abc"}},
        {"abc", -2, {"abc"}},
    };
    for (const auto& c : cases) {
        QStringList pieces{"kept"};
        kit->SplitText(c.text, c.width, &pieces);
        EXPECT_EQ(pieces, QStringList{"kept"} + c.pieces) << c.text.toStdString() << " / " << c.width;
    }
}

TEST(HearthkitConversions, PlatformAnswers)
{
    auto kit = makeKit();
    EXPECT_EQ(kit->IsVistaOrLater(), 1);
    EXPECT_EQ(kit->RunElevated("/bin/true", "/", "", 1), 0);
}
