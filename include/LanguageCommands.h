#pragma once
// The language commands of Options, Language: the language file each one chooses and the locale (language and
// territory) its texts are written in, by which the program finds Qt's texts and the words' breaks of the
// language. The one table of the program's languages.
#include <string_view>

struct LanguageCommand
{
    unsigned command;
    const char* file;    // the name written into the settings, in the language folder
    const char* locale;  // "de_DE"
};

// In the order start-up compares the chosen file with them.
inline constexpr LanguageCommand kLanguageCommands[] = {
    {50501, "chinese.la", "zh_CN"},  {50502, "english.la", "en_US"},   {50503, "ruassia.la", "ru_RU"},
    {50506, "Spanish.la", "es_ES"},  {50508, "Polish.la", "pl_PL"},    {50509, "Portugal.la", "pt_PT"},
    {50507, "Korean.la", "ko_KR"},   {50504, "french.la", "fr_FR"},    {50505, "Deutsch.la", "de_DE"},
    {50510, "italian.la", "it_IT"},  {50511, "turkish.la", "tr_TR"},   {50512, "hungarian.la", "hu_HU"},
};

// The row of a language command; null for an id that chooses no language.
constexpr const LanguageCommand* FindLanguageCommand(unsigned command)
{
    for (const LanguageCommand& row : kLanguageCommands)
        if (row.command == command)
            return &row;
    return nullptr;
}

// The row whose file has exactly this name; null for none.
constexpr const LanguageCommand* FindLanguageCommandOfFile(std::string_view file)
{
    for (const LanguageCommand& row : kLanguageCommands)
        if (file == row.file)
            return &row;
    return nullptr;
}
