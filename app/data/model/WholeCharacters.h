#pragma once
// Cutting a text to a number of UTF-16 units without splitting a character.
#include <QString>

namespace VelkData {

// The first `length` UTF-16 units of a text, one fewer where the cut would split a surrogate pair.
inline QString LeftWhole(const QString& text, int length)
{
    if (text.size() <= length)
        return text;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

}  // namespace VelkData
