#pragma once
// Whole-text checks of user input. Both run in one pass over at most kMaxCheckedLength bytes, so hostile
// text cannot stall the caller.
#include <cstddef>

namespace hearthkit {

inline constexpr size_t kMaxCheckedLength = 254;

// An e-mail address: a local part of letters, digits, '-', '.' and '_' that starts and ends with a letter or
// digit; '@'; one or more labels of letters, digits, '-' and '_' that start and end with a letter or digit,
// each followed by '.'; a top-level domain of 2 to 9 letters. ASCII only, case-sensitive as written.
bool isEmailAddress(const char* text);

// One or more ASCII digits and nothing else.
bool isDigits(const char* text);

}  // namespace hearthkit
