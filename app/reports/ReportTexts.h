#pragma once
// Texts of the report pages: language texts looked up without adding missing keys, and the leading number
// of a value text.
#include <QString>

#include <string>

// The program's language text of `key`; empty when the table lacks it (the table is not changed).
QString ReportText(const std::string& key);
// ReportText(key) followed by ":".
QString ReportLabel(const std::string& key);
// The number a value text starts with, read from its leading decimal digits; 0 for a text without them.
int LeadingNumber(const QString& text);
