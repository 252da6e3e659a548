// Where the system's hyphenation patterns let the words of each language break: words of the views' and reports'
// labels in every language that has patterns, whatever the encoding of its dictionary; none inside a word of a
// language without patterns; never a single letter left on a line.
#include "platform/hyphen/Hyphenation.h"

#include <gtest/gtest.h>

using platform::Hyphenation;

namespace {

// The text with a hyphen at every break the patterns allow.
QString Hyphenated(const Hyphenation& patterns, const QString& text)
{
    QString marked = text;
    const QList<qsizetype> breaks = patterns.BreaksInsideWords(text);
    for (auto place = breaks.rbegin(); place != breaks.rend(); ++place)
        marked.insert(*place, u'-');
    return marked;
}

struct WordCase {
    const char* locale;
    const char* text;
    const char* hyphenated;
};

}  // namespace

TEST(Hyphenation, BreaksTheWordsOfEachLanguageWhereItsPatternsAllow)
{
    const WordCase cases[] = {
        // ISO 8859-1
        {"de_DE", "Statistikdiagramme", "Sta-tis-tik-dia-gram-me"},
        {"de_DE", "Balkendiagramme", "Bal-ken-dia-gram-me"},
        {"de_DE", "Leckage", "Le-cka-ge"},  // not "Lec-kage"
        {"de_DE", "95%-Perzentil", "95%-Per-zen-til"},
        {"de_DE", "Oben", "Oben"},  // the patterns' "O-ben" would leave one letter
        {"pt_PT", "Estatísticas", "Es-ta-tís-ti-cas"},
        // ISO 8859-2
        {"pl_PL", "Średnia nieszczelność (L/min)", "Śred-nia nie-szczel-ność (L/min)"},
        // KOI8-R
        {"ru_RU", "Среднее использование в день:", "Среднее ис-поль-зо-ва-ние в день:"},
        {"ru_RU", "Статистические графики", "Ста-ти-сти-че-ские графи-ки"},
        {"ru_RU", "Продолжительность", "Продол-жи-тель-ность"},  // no line begins with "ь"
        {"ru_RU", "Апноэ", "Ап-ноэ"},
        // UTF-8
        {"en_US", "Statistics", "Sta-tis-tics"},
        {"fr_FR", "Départ", "Dé-part"},
        {"es_ES", "Estadísticas", "Es-ta-dís-ti-cas"},
        {"it_IT", "Statistiche", "Sta-ti-sti-che"},
        {"hu_HU", "Oszlopdiagramok", "Osz-lop-di-ag-ra-mok"},
        {"hu_HU", "Szivárgás", "Szi-vár-gás"},
        {"hu_HU", "Asszony", "Asszony"},  // its one break writes "asz-szony": a break that changes letters is left out
        // No patterns: no break inside a word.
        {"tr_TR", "Başlangıç Ortalama", "Başlangıç Ortalama"},
        {"zh_CN", "鼾声指数", "鼾声指数"},
        {"xx_XX", "Statistikdiagramme", "Statistikdiagramme"},
        {"", "Statistikdiagramme", "Statistikdiagramme"},
        {"../hyphen/hyph_de_DE", "Statistikdiagramme", "Statistikdiagramme"},  // only a bare name names a dictionary
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + ": " + c.text);
        const Hyphenation& patterns = Hyphenation::OfLanguage(QString::fromUtf8(c.locale));
        EXPECT_EQ(Hyphenated(patterns, QString::fromUtf8(c.text)).toStdString(), c.hyphenated);
    }
}

TEST(Hyphenation, TellsWhichLanguagesHavePatternsAndReadsEachOnce)
{
    for (const char* locale : {"de_DE", "en_US", "es_ES", "fr_FR", "hu_HU", "it_IT", "pl_PL", "pt_PT", "ru_RU"}) {
        EXPECT_TRUE(Hyphenation::OfLanguage(QString::fromLatin1(locale)).HasPatterns()) << locale;
    }
    for (const char* locale : {"tr_TR", "zh_CN", "ko_KR", ""}) {
        EXPECT_FALSE(Hyphenation::OfLanguage(QString::fromLatin1(locale)).HasPatterns()) << locale;
    }
    EXPECT_EQ(&Hyphenation::OfLanguage(QStringLiteral("de_DE")), &Hyphenation::OfLanguage(QStringLiteral("de_DE")));
}
