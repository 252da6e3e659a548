/*
 * Maps a QLocale to a numeric id by a linear search of a fixed table of language and territory
 * pairs. Both must match. German in Austria gives 3079, while a pair the table lacks, such as
 * German in Luxembourg, gives 0 rather than the id of another German territory.
 */
#include "platform/locale/SystemLanguage.h"

#include <QLocale>

namespace platform {
namespace {

// One row of the table: the exact language, the exact territory and the id returned for that pair.
struct LanguageIdRow
{
    QLocale::Language language;
    QLocale::Territory territory;
    uint16_t id;
};

// Language and territory exactly: German in Germany (1031) is another id than German in Austria (3079).
constexpr LanguageIdRow kLanguageIds[] = {
    {QLocale::English, QLocale::UnitedStates, 1033},   {QLocale::English, QLocale::UnitedKingdom, 2057},
    {QLocale::English, QLocale::Australia, 3081},      {QLocale::English, QLocale::Canada, 4105},
    {QLocale::Hungarian, QLocale::Hungary, 1038},      {QLocale::Italian, QLocale::Italy, 1040},
    {QLocale::Korean, QLocale::SouthKorea, 1042},      {QLocale::Polish, QLocale::Poland, 1045},
    {QLocale::Turkish, QLocale::Turkey, 1055},         {QLocale::Russian, QLocale::Russia, 1049},
    {QLocale::Uzbek, QLocale::Uzbekistan, 1091},       {QLocale::Tatar, QLocale::Russia, 1092},
    {QLocale::Chinese, QLocale::China, 2052},          {QLocale::Chinese, QLocale::Taiwan, 1028},
    {QLocale::French, QLocale::France, 1036},          {QLocale::French, QLocale::Belgium, 2060},
    {QLocale::Portuguese, QLocale::Portugal, 2070},    {QLocale::Portuguese, QLocale::Brazil, 1046},
    {QLocale::German, QLocale::Germany, 1031},         {QLocale::German, QLocale::Austria, 3079},
    {QLocale::German, QLocale::Switzerland, 2055},     {QLocale::Spanish, QLocale::Spain, 3082},
    {QLocale::Spanish, QLocale::Mexico, 2058},         {QLocale::Spanish, QLocale::Argentina, 11274},
};

}  // namespace

uint16_t languageIdOf(const QLocale& locale)
{
    // Every pair in the table is distinct, so the order of the rows does not affect the result.
    for (const LanguageIdRow& row : kLanguageIds)
        if (row.language == locale.language() && row.territory == locale.territory())
            return row.id;
    return 0;
}

uint16_t systemLanguageId()
{
    // The system locale is looked up on each call, and nothing is cached here.
    return languageIdOf(QLocale::system());
}

}  // namespace platform
