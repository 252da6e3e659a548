// A number put into a language text: only the first integer conversion takes it, nothing is read as printf.
#include "app/globals/LanguageFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageFormatTest, TheFirstIntegerConversionTakesTheNumberAndTheRestStaysAsWritten)
{
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Backup failed! Error code: %d", "Backup failed! Error code: 13"},
        {"%5d%%", "13%"},
        {"code %ld / %u", "code 13 / %u"},
        {"%s %n %x %d", "%s %n %x 13"},
        {"no number", "no number"},
        {"trailing %", "trailing %"},
        {"%-08i!", "13!"},
        {"%l", "%l"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubstituteNumber(QString::fromUtf8(c.text), 13).toStdString(), c.expected) << c.text;
    EXPECT_EQ(SubstituteNumber(QStringLiteral("%d"), -2147483648LL), QStringLiteral("-2147483648"));
}

}  // namespace
