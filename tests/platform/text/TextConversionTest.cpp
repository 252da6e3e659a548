#include "platform/text/TextConversion.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(TextConversion, LegacyCodePageBothWaysForEveryByte)
{
    // Every byte from 0x01 to 0xFF decodes to one character and encodes back to itself, the
    // 0x80-0x9F block included, whatever the process locale says.
    std::setlocale(LC_ALL, "C.UTF-8");
    std::string allBytes;
    for (int byte = 1; byte <= 0xFF; ++byte)
        allBytes += static_cast<char>(byte);
    const QString decoded = platform::fromLegacy(allBytes);
    ASSERT_EQ(decoded.size(), 255);
    EXPECT_EQ(platform::toLegacy(decoded), allBytes);

    const struct { uint8_t byte; char16_t character; } block[] = {
        {0x80, u'€'}, {0x81, u'\u0081'}, {0x8A, u'Š'}, {0x8D, u'\u008D'}, {0x91, u'‘'},
        {0x99, u'™'}, {0x9D, u'\u009D'}, {0x9F, u'Ÿ'}, {0xA0, u'\u00A0'}, {0xE9, u'é'}, {0xFF, u'ÿ'}};
    for (const auto& c : block)
        EXPECT_EQ(decoded.at(c.byte - 1).unicode(), c.character) << int(c.byte);
}

TEST(TextConversion, LegacyStandsInForWhatItCannotHold)
{
    EXPECT_EQ(platform::toLegacy(QString::fromUtf8("Ж😀€")), "??\x80");
    EXPECT_EQ(platform::toLegacy(QString::fromUtf16(u"\u0080")), "?");  // U+0080 has no byte of its own here
    EXPECT_EQ(platform::toLegacy(QString()), "");
    EXPECT_EQ(platform::fromLegacy(std::string("a\0b", 3)), QString::fromUtf16(u"a\u0000b", 3));
}

TEST(TextConversion, Utf8AndUtf16)
{
    const QString text = QString::fromUtf8("Zoë 😀");
    EXPECT_EQ(platform::toUtf8(text), "Zo\xC3\xAB \xF0\x9F\x98\x80");
    EXPECT_EQ(platform::fromUtf8("Zo\xC3\xAB \xF0\x9F\x98\x80"), text);
    EXPECT_EQ(platform::fromUtf8("\xFF" "a\xE2\x82"), QString::fromUtf16(u"\uFFFDa\uFFFD\uFFFD"));  // one per byte

    const std::u16string units = platform::toUtf16(text);
    EXPECT_EQ(units, u"Zoë 😀");
    EXPECT_EQ(units.size(), 6u);  // the emoji is a surrogate pair
    EXPECT_EQ(platform::fromUtf16(units), text);

    const std::vector<uint8_t> le = platform::toUtf16Le(QString::fromUtf8("A€😀"));
    EXPECT_EQ(le, (std::vector<uint8_t>{0x41, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(platform::fromUtf16Le(le), QString::fromUtf8("A€😀"));
    std::vector<uint8_t> odd = le;
    odd.push_back(0x41);
    EXPECT_EQ(platform::fromUtf16Le(odd), QString::fromUtf8("A€😀"));
}
