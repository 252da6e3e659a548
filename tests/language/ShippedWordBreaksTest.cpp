// The words of the shipped language files break where their language's dictionary breaks them, its list of whole
// words and compounds included, as the table of words broken ahead beside each file lists them: a paint finds
// every word of the program's own texts there and reads no dictionary.
#include "LanguageCommands.h"
#include "app/globals/LanguageHyphenation.h"
#include "host/config/LanguageFile.h"
#include "platform/folders/Folders.h"

#include <gtest/gtest.h>

namespace {

struct ShippedWord {
    const char* file;  // the language command's file
    const char* text;
    const char* hyphenated;  // as the language's dictionary breaks it
};

int CommandOf(const char* file)
{
    const LanguageCommand* row = FindLanguageCommandOfFile(file);
    return row ? static_cast<int>(row->command) : 0;
}

QString Hyphenated(const platform::Hyphenation& language, const QString& text)
{
    QString marked = text;
    const QList<qsizetype> breaks = language.BreaksInsideWords(text);
    for (auto place = breaks.rbegin(); place != breaks.rend(); ++place)
        marked.insert(*place, u'-');
    return marked;
}

}  // namespace

TEST(ShippedWordBreaks, TheWordsOfEachLanguageBreakAsItsDictionaryBreaksThemWithoutReadingIt)
{
    const ShippedWord words[] = {
        {"Deutsch.la", "Balkendiagramme", "Bal-ken-dia-gram-me"},
        {"Deutsch.la", "Leckage", "Le-cka-ge"},  // by its list of words: its patterns alone give "Lecka-ge"
        {"Deutsch.la", "95%-Perzentil", "95%-Per-zen-til"},
        {"english.la", "Statistics", "Sta-tis-tics"},
        {"ruassia.la", "использование", "ис-поль-зо-ва-ние"},
        {"ruassia.la", "Апноэ", "Ап-ноэ"},
        {"french.la", "Départ", "Dé-part"},
        {"Spanish.la", "Estadísticas", "Es-ta-dís-ti-cas"},
        {"Polish.la", "nieszczelność", "nie-szczel-ność"},
        {"Portugal.la", "Estatísticas", "Es-ta-tís-ti-cas"},
        {"italian.la", "Statistiche", "Sta-ti-sti-che"},
        {"hungarian.la", "Oszlopdiagramok", "Osz-lop-di-ag-ra-mok"},
        {"hungarian.la", "Szivárgás", "Szi-vár-gás"},
        // No dictionary: no break inside a word.
        {"turkish.la", "Başlangıç Ortalama", "Başlangıç Ortalama"},
        {"chinese.la", "鼾声指数", "鼾声指数"},
    };
    for (const ShippedWord& word : words) {
        SCOPED_TRACE(std::string(word.file) + ": " + word.text);
        const platform::Hyphenation& language = LanguageHyphenation(CommandOf(word.file));
        EXPECT_EQ(Hyphenated(language, QString::fromUtf8(word.text)).toStdString(), word.hyphenated);
        EXPECT_FALSE(language.ReadingPatterns()) << "the word was not in the language's table";
    }
}

TEST(ShippedWordBreaks, EveryWordOfEveryLanguageFileIsInItsTable)
{
    for (const LanguageCommand& row : kLanguageCommands) {
        SCOPED_TRACE(row.file);
        LanguageMap texts;
        ASSERT_EQ(ReadLanguageFile(platform::programFolder() + QStringLiteral("/Language/") + QLatin1String(row.file),
                                   &texts),
                  XmlReadOutcome::Read);
        const platform::Hyphenation& language = LanguageHyphenation(static_cast<int>(row.command));
        for (const auto& [key, text] : texts) {
            language.BreaksInsideWords(text);
            ASSERT_FALSE(language.ReadingPatterns()) << "a word of \"" << text.toStdString() << "\" is not in the table";
        }
    }
}
