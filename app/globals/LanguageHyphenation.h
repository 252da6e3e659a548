#pragma once
// The hyphenation patterns of the language a language command chooses, by which the views and reports break a
// word too long for its line.
#include "platform/hyphen/Hyphenation.h"

// The patterns of the command's language (empty for a language the system has no patterns for, such as
// Turkish, and for a command that chooses no language).
const platform::Hyphenation& LanguageHyphenation(int languageCommand);

// Starts reading the patterns of the command's language, which for a large dictionary takes seconds, so that the
// first page that breaks a word finds them read.
void ReadHyphenationAhead(int languageCommand);
