#pragma once
// Numbers in language texts. A language text comes from a file that users and translators edit, so it is
// never handed to printf as a format: its first integer conversion ("%d", "%5d", "%ld", "%u", "%i") is
// replaced by the number, "%%" becomes "%", and every other '%' stays as it is.
#include <QString>

QString SubstituteNumber(const QString& text, long long number);
