// The argument places in a text: printf conversions (%s, %d, %X, %n, with flags, width and length ignored) in
// the order they appear, and numbered places (%1 .. %99) in any order. "%%" is a literal percent sign, and so is
// a '%' that starts no conversion ("(%)", "100% ").
#pragma once

#include <QString>
#include <QStringList>

namespace languagefiles {

struct Placeholders
{
    QStringList printfKinds;   // conversion letters in text order, such as {"s", "d"}
    QList<int> numbered;       // numbers of the %N places, sorted
};

Placeholders FindPlaceholders(const QString& text);
// "%s %d %1": one token per place, printf places in text order, then the numbered ones; "(none)" for none.
QString Describe(const Placeholders& placeholders);

}  // namespace languagefiles
