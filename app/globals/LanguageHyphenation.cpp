#include "app/globals/LanguageHyphenation.h"

namespace {

struct CommandLocale
{
    int command;
    const char* locale;
};

// The language commands and the language and territory of their files.
constexpr CommandLocale kCommandLocales[] = {
    {50501, "zh_CN"}, {50502, "en_US"}, {50503, "ru_RU"}, {50504, "fr_FR"}, {50505, "de_DE"}, {50506, "es_ES"},
    {50507, "ko_KR"}, {50508, "pl_PL"}, {50509, "pt_PT"}, {50510, "it_IT"}, {50511, "tr_TR"}, {50512, "hu_HU"},
};

}  // namespace

const platform::Hyphenation& LanguageHyphenation(int languageCommand)
{
    for (const CommandLocale& row : kCommandLocales)
        if (row.command == languageCommand)
            return platform::Hyphenation::OfLanguage(QString::fromLatin1(row.locale));
    return platform::Hyphenation::OfLanguage({});
}

void ReadHyphenationAhead(int languageCommand)
{
    LanguageHyphenation(languageCommand);
}
