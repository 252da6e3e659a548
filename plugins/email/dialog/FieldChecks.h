#pragma once
// The send dialog's field rules. Each takes the control's text (trimmed here, for the check only) and gives
// the tip to show when the text does not pass, or nothing.
#include "platform/dialogs/BalloonTip.h"

#include <QString>

#include <optional>

class Hearthkit;

namespace email {

struct FieldTip
{
    const char* key;  // language key of the tip text
    platform::BalloonIcon icon;
};

std::optional<FieldTip> CheckAccountText(const QString& text, Hearthkit& system);
std::optional<FieldTip> CheckPasswordText(const QString& text);
std::optional<FieldTip> CheckServerText(const QString& text);
std::optional<FieldTip> CheckPortText(const QString& text);
std::optional<FieldTip> CheckRecipientText(const QString& text, Hearthkit& system);

}  // namespace email
