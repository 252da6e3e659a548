/*
 * Expands printf-style conversions in a format text with typed arguments. FormatText scans the
 * text and parses each conversion's flags, width, precision and length letters into a Conversion.
 * It hands that, with the next unused argument, to formatArgument, which sends numbers to
 * formatNumber and pads texts directly; pad then applies width and alignment. Arguments are
 * consumed strictly in order, and only by conversions that are understood.
 */
#include "platform/text/TypedFormat.h"

#include <vector>

namespace platform {

namespace {

struct Conversion
{
    bool leftAlign = false;
    bool zeroPad = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool alternate = false;
    int width = 0;
    // -1 means no precision was given; "%.d" sets it to 0.
    int precision = -1;
    QChar kind;
};

// Zero padding goes between the sign and the digits, and only when no precision was given: "-42"
// with width 6 and the 0 flag gives "-00042"; with a precision it gets spaces instead.
QString pad(QString text, const Conversion& conversion, bool numeric)
{
    const int missing = conversion.width - static_cast<int>(text.size());
    if (missing <= 0)
        return text;
    if (conversion.leftAlign)
        return text + QString(missing, QLatin1Char(' '));
    if (numeric && conversion.zeroPad && conversion.precision < 0) {
        const bool signed_ = !text.isEmpty() && (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+') ||
                                                 text[0] == QLatin1Char(' '));
        return signed_ ? text.left(1) + QString(missing, QLatin1Char('0')) + text.mid(1)
                       : QString(missing, QLatin1Char('0')) + text;
    }
    return QString(missing, QLatin1Char(' ')) + text;
}

QString formatNumber(long long value, const Conversion& conversion)
{
    const char kind = conversion.kind.toLatin1();
    QString digits;
    QString prefix;
    switch (kind) {
    case 'x':
    case 'X':
        // Hexadecimal, octal and %u print the low 32 bits as unsigned: -1 prints ffffffff or
        // 4294967295.
        digits = QString::number(static_cast<unsigned long long>(value) & 0xFFFFFFFFull, 16);
        if (kind == 'X')
            digits = digits.toUpper();
        if (conversion.alternate && value != 0)
            prefix = kind == 'X' ? QStringLiteral("0X") : QStringLiteral("0x");
        break;
    case 'o':
        digits = QString::number(static_cast<unsigned long long>(value) & 0xFFFFFFFFull, 8);
        break;
    case 'u':
        digits = QString::number(static_cast<unsigned long long>(value) & 0xFFFFFFFFull);
        break;
    case 'c':
        // %c takes the low 16 bits as one UTF-16 code unit; precision does not apply.
        return pad(QString(QChar(static_cast<char16_t>(value & 0xFFFF))), conversion, false);
    default:  // d, i, and any numeric conversion given a number
        // Negating through unsigned keeps the most negative long long representable as digits.
        digits = QString::number(value < 0 ? -static_cast<unsigned long long>(value) : value);
        if (value < 0)
            prefix = QStringLiteral("-");
        else if (conversion.plusSign)
            prefix = QStringLiteral("+");
        else if (conversion.spaceSign)
            prefix = QStringLiteral(" ");
        break;
    }
    // Precision is a minimum digit count: 7 with %.3d gives "007"; it is applied before padding,
    // so the width counts those zeros.
    if (conversion.precision > digits.size())
        digits = QString(conversion.precision - static_cast<int>(digits.size()), QLatin1Char('0')) + digits;
    return pad(prefix + digits, conversion, true);
}

QString formatArgument(const FormatArgument& argument, const Conversion& conversion)
{
    if (const auto* number = std::get_if<long long>(&argument))
        return formatNumber(*number, conversion);
    QString text = std::get<QString>(argument);
    // Only %s truncates a text by precision; any other conversion given a text prints it whole,
    // padded.
    if (conversion.kind == QLatin1Char('s') && conversion.precision >= 0)
        text = text.left(conversion.precision);
    return pad(text, conversion, false);
}

}  // namespace

QString FormatText(const QString& format, std::initializer_list<FormatArgument> arguments)
{
    const std::vector<FormatArgument> values(arguments);
    std::size_t next = 0;
    QString result;
    const qsizetype size = format.size();
    for (qsizetype i = 0; i < size;) {
        if (format[i] != QLatin1Char('%')) {
            result += format[i++];
            continue;
        }
        const qsizetype start = i++;
        // "%%" emits one percent sign and uses no argument.
        if (i < size && format[i] == QLatin1Char('%')) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        Conversion conversion;
        for (; i < size; ++i) {
            const QChar flag = format[i];
            if (flag == QLatin1Char('-'))
                conversion.leftAlign = true;
            else if (flag == QLatin1Char('0'))
                conversion.zeroPad = true;
            else if (flag == QLatin1Char('+'))
                conversion.plusSign = true;
            else if (flag == QLatin1Char(' '))
                conversion.spaceSign = true;
            else if (flag == QLatin1Char('#'))
                conversion.alternate = true;
            else
                break;
        }
        // Width and precision stop reading digits once they reach 1000: in "%12345d" the width is
        // 1234, and '5' becomes the conversion letter, which is not understood.
        for (; i < size && format[i].isDigit() && conversion.width < 1000; ++i)
            conversion.width = conversion.width * 10 + format[i].digitValue();
        if (i < size && format[i] == QLatin1Char('.')) {
            conversion.precision = 0;
            for (++i; i < size && format[i].isDigit() && conversion.precision < 1000; ++i)
                conversion.precision = conversion.precision * 10 + format[i].digitValue();
        }
        // Length letters are skipped without effect, since every number arrives as long long.
        while (i < size && QStringLiteral("hlLqjzt").contains(format[i]))
            ++i;
        // A conversion cut off by the end of the text is copied as written.
        if (i >= size) {
            result += format.mid(start);
            break;
        }
        conversion.kind = format[i++];
        const bool known = QStringLiteral("diuxXocs").contains(conversion.kind);
        // An unknown letter or a missing argument copies the conversion from its '%' through the
        // letter and leaves next unchanged, so the following conversion still gets this argument.
        if (!known || next >= values.size()) {
            result += format.mid(start, i - start);
            continue;
        }
        result += formatArgument(values[next++], conversion);
    }
    return result;
}

}  // namespace platform
