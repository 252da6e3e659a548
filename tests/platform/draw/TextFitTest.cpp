// How a text is fitted into a room: one line, a break between words, a break inside a word where the caller
// allows it (with a hyphen where the language's hyphenation patterns let the word break, between any two
// characters of Chinese), then a smaller face; measured by hand (a character is half the cell height wide).
#include "platform/draw/RecordingContext.h"
#include "platform/draw/TextFit.h"
#include "platform/hyphen/Hyphenation.h"
#include "tests/support/PatternsArrival.h"
#include "tests/support/TimeBound.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform;

namespace {

struct FitCase {
    const char* text;
    int room;
    const char* language;  // the locale of the patterns a word may break by; null: between words only
    int smallest;
    int height;  // 0: it does not fit
    QStringList lines;
};

}  // namespace

TEST(TextFit, BreaksBetweenWordsThenInsideAWordWhereItsLanguageBreaksItBeforeTheFaceShrinks)
{
    const FitCase cases[] = {
        {"Day list", 80, "en_US", 16, 16, {"Day list"}},
        {"Average usage", 56, "en_US", 16, 16, {"Average", "usage"}},
        {"Statistikdiagramme", 80, "de_DE", 16, 16, {"Statistik-", "diagramme"}},
        {"Balkendiagramme", 72, "de_DE", 16, 16, {"Balken-", "diagramme"}},
        // Where a guess by vowels and consonants broke "Lec-kage", "испол-ьзование", "nieszc-zelność".
        {"Leckage", 40, "de_DE", 16, 16, {"Le-", "ckage"}},
        {"использование", 56, "ru_RU", 16, 16, {"исполь-", "зование"}},
        {"Продолжительность", 80, "ru_RU", 16, 16, {"Продолжи-", "тельность"}},
        {"nieszczelność", 80, "pl_PL", 16, 16, {"nieszczel-", "ność"}},
        {"95%-Perzentil", 64, "de_DE", 16, 16, {"95%-Per-", "zentil"}},
        // Turkish has no patterns: no break inside a word, the face shrinks instead.
        {"Başlangıç", 64, "tr_TR", 16, 0, {}},
        {"Başlangıç", 64, "tr_TR", 12, 15, {"Başlangıç"}},
        {"Statistikdiagramme", 80, nullptr, 16, 0, {}},
        {"Statistikdiagramme", 80, nullptr, 8, 9, {"Statistikdiagramme"}},
        {"\u9f3e\u58f0\u6307\u6570", 20, "zh_CN", 16, 16, {"\u9f3e\u58f0", "\u6307\u6570"}},
        {"\u9f3e\u58f0\u6307\u6570", 20, nullptr, 16, 0, {}},
        {"oben", 24, "de_DE", 16, 0, {}},  // the patterns break "o-ben", but no line keeps a single letter
    };
    testsupport::PatternsArrival arrival;
    for (const FitCase& c : cases) {
        if (c.language) {
            ASSERT_TRUE(arrival.ReadPatternsFor(Hyphenation::OfLanguage(QString::fromLatin1(c.language)),
                                                QString::fromUtf8(c.text)));
        }
    }
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingContext dc;
        Font font;
        font.height = 16;
        dc.SelectObject(font);
        const Hyphenation* patterns = c.language ? &Hyphenation::OfLanguage(QString::fromLatin1(c.language)) : nullptr;
        const TextFit fit = FitText(dc, QString::fromUtf8(c.text), c.room, 2, c.smallest, patterns);
        EXPECT_EQ(fit.lines, c.lines);
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(fit.height, c.height);
        }
        EXPECT_EQ(dc.GetCurrentFont().height, 16) << "the selected font is left as it was";
    }
}

// A text that fits on one line or breaks between words asks nothing of its language; one that needs a break
// inside a word whose patterns have not arrived does not wait for them: it fits in a smaller face, or not at all,
// as a text of a language without patterns. Here the dictionary is a pipe nobody writes to.
TEST(TextFit, AsksForBreaksInsideWordsOnlyWhereNoBreakBetweenWordsFitsAndNeverWaitsForThem)
{
    const testsupport::TimeBound bound(std::chrono::seconds(30));  // a wait for the pipe would never end
    QTemporaryDir dictionaries;
    ASSERT_EQ(mkfifo(QFile::encodeName(dictionaries.filePath(QStringLiteral("hyph_zz_FIT.dic"))).constData(), 0600), 0);
    Hyphenation::OverrideDictionaryFolder(dictionaries.path());
    const Hyphenation& language = Hyphenation::OfLanguage(QStringLiteral("zz_FIT"));
    Hyphenation::OverrideDictionaryFolder(std::nullopt);
    RecordingContext dc;
    Font font;
    font.height = 16;
    dc.SelectObject(font);

    EXPECT_EQ(FitText(dc, QStringLiteral("Day list"), 80, 2, 16, &language).lines, QStringList{"Day list"});
    EXPECT_EQ(FitText(dc, QStringLiteral("Average usage"), 56, 2, 16, &language).lines,
              (QStringList{"Average", "usage"}));
    EXPECT_FALSE(language.ReadingPatterns()) << "breaks inside words were asked for where none was needed";

    EXPECT_TRUE(FitText(dc, QStringLiteral("Balkendiagramme"), 72, 2, 16, &language).lines.isEmpty());
    EXPECT_TRUE(language.ReadingPatterns());
    const TextFit smaller = FitText(dc, QStringLiteral("Balkendiagramme"), 72, 2, 8, &language);
    EXPECT_EQ(smaller.lines, QStringList{"Balkendiagramme"});
    EXPECT_EQ(smaller.height, 9);
}
