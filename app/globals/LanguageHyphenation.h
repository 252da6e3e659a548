#pragma once
// Where the language a language command chooses lets a word break, by which the views and reports break a word
// too long for its line: the words of the language file as its table of words broken ahead, shipped beside it in
// the language folder, lists them; any other word by the language's patterns, read in the background.
#include "platform/hyphen/Hyphenation.h"

// The word breaks of the command's language (none inside a word for a language the system has no patterns
// for, such as Turkish, and for a command that chooses no language).
const platform::Hyphenation& LanguageHyphenation(int languageCommand);

// Reads the table of the command's language, a small file, as the language is taken, so that a paint does not.
void ReadHyphenationAhead(int languageCommand);
