#pragma once
// The registration form's checks, each on a trimmed text: the language key of the tip to show, or nothing
// when the text passes. The byte limits are those of the patient record's fields less their terminator.
#include <QDate>
#include <QString>

#include <optional>
#include <string>

namespace tidewire::patient {

using CheckFailure = std::optional<std::string>;

CheckFailure CheckName(const QString& name);
CheckFailure CheckHeight(const QString& height);
CheckFailure CheckWeight(const QString& weight);
CheckFailure CheckPhone(const QString& phone);
CheckFailure CheckBirthday(const QDate& birthday);
CheckFailure CheckAddress(const QString& address);
CheckFailure CheckNote(const QString& note);

}  // namespace tidewire::patient
