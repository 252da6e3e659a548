/*
 * Gives googletest readable names for MailLoad and MailSave values. Each known enumerator prints
 * as its name, and any other value falls out of the switch and prints as the type with its number,
 * such as MailLoad(7).
 */
#pragma once
// Failure messages name the mail store's outcomes, and show texts as text.
#include "plugins/email/store/MailStore.h"
#include "tests/support/TextPrinters.h"

#include <ostream>

namespace emailstore {

// Found by argument-dependent lookup because it sits in the enum's own namespace.
inline void PrintTo(MailLoad outcome, std::ostream* out)
{
    switch (outcome) {
    case MailLoad::Loaded:
        *out << "Loaded";
        return;
    case MailLoad::StoreUnreadable:
        *out << "StoreUnreadable";
        return;
    case MailLoad::PasswordUnreadable:
        *out << "PasswordUnreadable";
        return;
    }
    *out << "MailLoad(" << static_cast<int>(outcome) << ')';
}

inline void PrintTo(MailSave outcome, std::ostream* out)
{
    switch (outcome) {
    case MailSave::Saved:
        *out << "Saved";
        return;
    case MailSave::PasswordNotSealed:
        *out << "PasswordNotSealed";
        return;
    case MailSave::NotSaved:
        *out << "NotSaved";
        return;
    }
    *out << "MailSave(" << static_cast<int>(outcome) << ')';
}

}  // namespace emailstore
