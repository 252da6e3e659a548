/*
 * Each check returns the language key of a tip when its text fails and nothing when it passes.
 * Text limits are counted in UTF-8 bytes rather than characters, and the digit checks let an empty
 * text pass, so height and weight may stay empty.
 */
#include "PatientChecks.h"

#include "PatientFields.h"

#include "platform/text/TextConversion.h"

#include <QRegularExpression>

#include <algorithm>

namespace tidewire::patient {

namespace {

// Strict less-than keeps one byte for the terminator: the 32-byte name field takes at most 31
// bytes, so 31 ASCII letters pass but eleven three-byte characters (33 bytes) fail.
bool fitsUtf8Field(const QString& text, FieldSpan field)
{
    return platform::toUtf8(text).size() < field.width;
}

bool emptyOrDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

CheckFailure CheckName(const QString& name)
{
    if (name.isEmpty())
        return "NullNameTip";
    if (!fitsUtf8Field(name, kNameField))
        return "LangNameTip";
    return std::nullopt;
}

CheckFailure CheckHeight(const QString& height)
{
    return emptyOrDigits(height) ? CheckFailure() : "NumHeightTip";
}

CheckFailure CheckWeight(const QString& weight)
{
    return emptyOrDigits(weight) ? CheckFailure() : "NumWeightTip";
}

CheckFailure CheckPhone(const QString& phone)
{
    // Digits, ASCII or full-width parentheses and hyphens, 5 to 23 characters.
    static const QRegularExpression pattern(QStringLiteral("^[0-9()\uFF08\uFF09-]{5,23}$"));
    // An empty phone passes; otherwise the whole text must match, so "12-34" (five characters)
    // passes and "1234" fails.
    if (phone.isEmpty() || pattern.match(phone).hasMatch())
        return std::nullopt;
    return "ErrorPhone";
}

CheckFailure CheckBirthday(const QDate& birthday)
{
    if (birthday < QDate(1900, 1, 1))
        return "ErrorBirthdaySmall";
    if (birthday > QDate(kLastBirthYear, 12, 31))
        return "ErrorBirthdayLarge";
    return std::nullopt;
}

CheckFailure CheckAddress(const QString& address)
{
    return fitsUtf8Field(address, kAddressField) ? CheckFailure() : "LangAddrTip";
}

CheckFailure CheckNote(const QString& note)
{
    return fitsUtf8Field(note, kNoteField) ? CheckFailure() : "LangNoteTip";
}

}  // namespace tidewire::patient
