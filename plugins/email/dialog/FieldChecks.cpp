/*
 * Applies the field rules. Account and recipient share one address rule that differs only in the
 * empty-field key. The server needs a minimum length and a dot, and the password and port need
 * only non-blank text. Address validity is decided by the system services on a legacy 8-bit copy
 * of the trimmed text.
 */
#include "plugins/email/dialog/FieldChecks.h"

#include "Hearthkit.h"

namespace email {
namespace {

using platform::BalloonIcon;

// The address check runs on the text's legacy 8-bit form, as the system services define it.
bool IsAddress(const QString& text, Hearthkit& system)
{
    char* legacy = nullptr;
    // The address test runs only when the conversion produced bytes; the buffer is freed either
    // way.
    const bool valid = system.WideToAnsi(text, &legacy) > 0 && system.IsEmailAddress(legacy) != 0;
    system.FreeBuffers(legacy, nullptr);
    return valid;
}

std::optional<FieldTip> CheckAddressText(const QString& text, Hearthkit& system, const char* emptyKey)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return FieldTip{emptyKey, BalloonIcon::Warning};
    if (!IsAddress(trimmed, system))
        return FieldTip{"EmailErrorFormatTip", BalloonIcon::Warning};
    return std::nullopt;
}

}  // namespace

std::optional<FieldTip> CheckAccountText(const QString& text, Hearthkit& system)
{
    return CheckAddressText(text, system, "EmailOutBoxNullTip");
}

std::optional<FieldTip> CheckPasswordText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return FieldTip{"EmailPassWordNullTip", BalloonIcon::Error};
    return std::nullopt;
}

std::optional<FieldTip> CheckServerText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // After trimming, at least five characters including a dot: "a.com" passes, while "a.b" and
    // "localhost" fail.
    if (trimmed.size() < 5 || !trimmed.contains(QLatin1Char('.')))
        return FieldTip{"EmailSeverErrorTip", BalloonIcon::Warning};
    return std::nullopt;
}

std::optional<FieldTip> CheckPortText(const QString& text)
{
    // Only blankness is checked here; whether the text is a whole number is not.
    if (text.trimmed().isEmpty())
        return FieldTip{"EmailPortNullTip", BalloonIcon::Warning};
    return std::nullopt;
}

std::optional<FieldTip> CheckRecipientText(const QString& text, Hearthkit& system)
{
    return CheckAddressText(text, system, "EmailInboxNullTip");
}

}  // namespace email
