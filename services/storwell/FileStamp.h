#pragma once
// The time of the last opening of a listed file, as stored ("2012-3-7 9:5:0") and as listed
// ("2012-03-07 09:05:00").
#include <QString>

#include <optional>

namespace storwell {

// The current local time in the stored form; "0-0-0 -1:-1:-1" when the clock cannot be read.
QString CurrentStamp();
// A stored time rewritten in the listed form; nothing when the text is not six numbers or not a valid time.
std::optional<QString> ListedStamp(const QString& stored);

}  // namespace storwell
