#pragma once
// Which language file to read, and the language commands and their files (include/LanguageCommands.h).
#include <QString>

#include <cstdint>
#include <optional>

inline constexpr const char* kLanguageFolderName = "Language";
inline constexpr const char* kEnglishLanguageFile = "english.la";

struct LanguageChoice
{
    QString chosenName;  // the file name the choice stands for (no folder)
    QString fileName;    // the file to read, inside the language folder
};

// The language setting names a file of the language folder; with no setting the system language chooses
// (by its whole language id) the file whose name is its table's name in any case, and the choice is that file's
// own name. A setting that is not a bare name of an existing file there (a path, "..", a single character, a
// missing file; compared with case), or a system language without a file, gives "english.la".
LanguageChoice ChooseLanguageFile(const QString& setting, uint16_t systemLanguageId, const QString& languageFolder);

// The file the system language id stands for, when the id has one.
std::optional<QString> LanguageFileOfSystemId(uint16_t systemLanguageId);

// The language commands 50501 to 50512 and the file each one chooses; and the other way round (exact,
// case-sensitive).
std::optional<QString> LanguageFileOfCommand(unsigned commandId);
std::optional<int> LanguageCommandOfFile(const QString& fileName);

// The locale of a language file's texts ("Deutsch.la" and the system language's "german.la" give "de_DE"), the
// file's name matched without case; empty for a file of no language known here.
QString QtLocaleOfLanguageFile(const QString& fileName);
