#pragma once
// Fills a format text that comes from a file (a language text) with typed arguments, in the manner of
// printf but safely: each conversion takes the next argument and prints it by what it is. Understood:
// flags "-", "0", "+", " ", "#", a width, a precision, length letters (ignored) and the conversions
// d i u x X o c s; "%%" is a percent sign. A conversion that does not fit its argument prints the argument
// as it is (a number in decimal, a text as it stands); a conversion with no argument left, or one that is
// not understood (such as "%n"), is copied as written. Nothing is read beyond the arguments given.
#include <QString>

#include <initializer_list>
#include <variant>

namespace platform {

using FormatArgument = std::variant<long long, QString>;

QString FormatText(const QString& format, std::initializer_list<FormatArgument> arguments);

}  // namespace platform
