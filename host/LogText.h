#pragma once
// Filling a text from the language table with values. The text is never handed to a printf function: the
// first "%s" takes the first value, the next "%s" the second, "%%" gives "%", and every other '%' stays
// as it stands.
#include <QString>
#include <QStringList>

QString FillTextValues(const QString& text, const QStringList& values);
