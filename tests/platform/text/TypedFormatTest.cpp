// Language texts used as formats: typed arguments, never more than given, nothing undefined.
#include "platform/text/TypedFormat.h"

#include <gtest/gtest.h>

namespace {

using platform::FormatText;

// One table row: name becomes the instance's suffix, format and arguments go to FormatText, and
// expected is the exact text it must return.
struct FormatCase
{
    const char* name;
    QString format;
    std::vector<platform::FormatArgument> arguments;
    QString expected;
};

// Empty on purpose; TEST_P and INSTANTIATE_TEST_SUITE_P need a parameterized fixture type to bind
// the rows to.
class TypedFormat : public testing::TestWithParam<FormatCase>
{
};

// FormatText takes a braced list, so the vector is spread by its size; a fifth or later argument
// would be dropped, which no row here reaches.
QString formatWith(const QString& format, const std::vector<platform::FormatArgument>& arguments)
{
    switch (arguments.size()) {
    case 0: return FormatText(format, {});
    case 1: return FormatText(format, {arguments[0]});
    case 2: return FormatText(format, {arguments[0], arguments[1]});
    case 3: return FormatText(format, {arguments[0], arguments[1], arguments[2]});
    default: return FormatText(format, {arguments[0], arguments[1], arguments[2], arguments[3]});
    }
}

TEST_P(TypedFormat, FillsTheTextByTheArgumentsTypes)
{
    EXPECT_EQ(formatWith(GetParam().format, GetParam().arguments), GetParam().expected);
}

// The last argument names each instance after its row, e.g.
// Platform/TypedFormat.FillsTheTextByTheArgumentsTypes/BcdDate; in that row %X prints 0x2024 as
// 2024, so the hex digits come out as the date.
INSTANTIATE_TEST_SUITE_P(
    Platform, TypedFormat,
    testing::Values(
        FormatCase{"PortAndRate", "Searching %s at %d baud", {QString("/dev/pts/3"), 9600LL},
                   "Searching /dev/pts/3 at 9600 baud"},
        FormatCase{"BcdDate", "%X-%02X-%02X", {0x2024LL, 0x05LL, 0x31LL}, "2024-05-31"},
        FormatCase{"WidthAndSigns", "[%5d|%-4d|%+d|%05d]", {42LL, 7LL, 3LL, -12LL}, "[   42|7   |+3|-0012]"},
        FormatCase{"LengthLettersAndPercent", "%ld%% %lu", {50LL, 4294967295LL}, "50% 4294967295"},
        FormatCase{"TextWhereANumberIsAsked", "%d and %X", {QString("COM1"), QString("x")}, "COM1 and x"},
        FormatCase{"NumberWhereATextIsAsked", "%s", {17LL}, "17"},
        FormatCase{"MissingArgumentsStayAsWritten", "%s %d %s", {QString("a")}, "a %d %s"},
        FormatCase{"UnknownAndDangerousConversions", "%n%p%s%", {QString("z")}, "%n%pz%"},
        FormatCase{"NoConversionAtAll", "Plain text", {1LL}, "Plain text"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

}  // namespace
