// Where the words of each language break: the words of a language's table as the table lists them, without its
// dictionary; any other word by the system's hyphenation patterns (words of the views' and reports' labels in
// every language that has patterns, whatever the encoding of its dictionary), read in the background and never
// waited for, also as the program ends; none inside a word of a language without patterns; never a single
// letter left on a line.
#include "platform/hyphen/HyphenPatterns.h"
#include "platform/hyphen/Hyphenation.h"
#include "tests/support/PatternsArrival.h"
#include "tests/support/ThisTestAgain.h"
#include "tests/support/TimeBound.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::Hyphenation;

namespace {

// The text with a hyphen at every break given.
QString Marked(const QString& text, const QList<qsizetype>& breaks)
{
    QString marked = text;
    for (auto place = breaks.rbegin(); place != breaks.rend(); ++place)
        marked.insert(*place, u'-');
    return marked;
}

// The text with a hyphen at every break the language allows, its patterns read where it needs them.
QString Hyphenated(const Hyphenation& language, const QString& text)
{
    testsupport::PatternsArrival arrival;
    EXPECT_TRUE(arrival.ReadPatternsFor(language, text));
    return Marked(text, language.BreaksInsideWords(text));
}

struct WordCase {
    const char* locale;
    const char* text;
    const char* hyphenated;
};

// A folder of dictionaries for the test's own locale names (the patterns of a locale are looked for once).
class DictionaryFolder
{
public:
    DictionaryFolder() { Hyphenation::OverrideDictionaryFolder(m_folder.path()); }
    ~DictionaryFolder() { Hyphenation::OverrideDictionaryFolder(std::nullopt); }

    QString PathOf(const char* locale) const { return m_folder.filePath(QStringLiteral("hyph_%1.dic").arg(locale)); }
    void Write(const char* locale, const QByteArray& text) const
    {
        QFile file(PathOf(locale));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString Path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

QString WriteTable(const QTemporaryDir& folder, const QByteArray& lines, const QString& name = QStringLiteral("words.breaks"))
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines);
    return path;
}

// Whether a reader has the pipe open: a writer that does not wait gets it only then.
bool ReaderHasOpened(const QString& pipe)
{
    const int end = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (end < 0)
        return false;
    ::close(end);
    return true;
}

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
        const Hyphenation& language = Hyphenation::OfLanguage(QString::fromUtf8(c.locale));
        EXPECT_EQ(Hyphenated(language, QString::fromUtf8(c.text)).toStdString(), c.hyphenated);
    }
}

TEST(Hyphenation, ReadsOnlyTheDictionariesOfLanguagesThatHaveOneAndEachOnce)
{
    for (const char* locale : {"tr_TR", "zh_CN", "ko_KR", ""}) {
        const Hyphenation& language = Hyphenation::OfLanguage(QString::fromLatin1(locale));
        EXPECT_TRUE(language.BreaksInsideWords(QStringLiteral("Statistikdiagramme")).isEmpty()) << locale;
        EXPECT_FALSE(language.ReadingPatterns()) << locale << ": nothing to read, nothing to wait for";
    }
    EXPECT_EQ(&Hyphenation::OfLanguage(QStringLiteral("de_DE")), &Hyphenation::OfLanguage(QStringLiteral("de_DE")));
}

// The table answers for its words without the dictionary; its unbroken words stay whole; a word it lacks breaks
// by the patterns, or nowhere where there are none.
TEST(Hyphenation, BreaksTheWordsOfItsTableAsTheTableListsThemWithoutTheDictionary)
{
    const DictionaryFolder noDictionaries;
    QTemporaryDir folder;
    const QString table = WriteTable(folder, "# broken ahead\nsta-tis-tik-dia-gram-me\noben\nдиа-грам-ма\n");
    const Hyphenation& language = Hyphenation::OfLanguage(QStringLiteral("zz_TABLE"), table);
    const std::pair<const char*, const char*> cases[] = {
        {"Statistikdiagramme", "Sta-tis-tik-dia-gram-me"},
        {"STATISTIKDIAGRAMME (Oben)", "STA-TIS-TIK-DIA-GRAM-ME (Oben)"},
        {"Диаграмма", "Диа-грам-ма"},
        {"Balkendiagramme", "Balkendiagramme"},  // not in the table, and no dictionary
    };
    for (const auto& [text, hyphenated] : cases)
        EXPECT_EQ(Marked(QString::fromUtf8(text), language.BreaksInsideWords(QString::fromUtf8(text))).toStdString(),
                  hyphenated);
    EXPECT_FALSE(language.ReadingPatterns());

    // A table that is no table counts as none.
    const QString broken = WriteTable(folder, "sta--tis\n", QStringLiteral("broken.breaks"));
    EXPECT_TRUE(Hyphenation::OfLanguage(QStringLiteral("zz_TABLE"), broken)
                    .BreaksInsideWords(QStringLiteral("Statistikdiagramme"))
                    .isEmpty());
}

// A word outside the table asks for the patterns: their reading starts then, and until they arrive the word
// breaks nowhere; their arrival is told once, and the word breaks by them afterwards. Here the dictionary is a
// pipe that gives the patterns only when the test writes them.
TEST(Hyphenation, NeverWaitsForPatternsThatHaveNotArrived)
{
    const testsupport::TimeBound bound(std::chrono::seconds(30));  // a wait for the pipe would never end
    const DictionaryFolder folder;
    const QString pipe = folder.PathOf("zz_PIPE");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QTemporaryDir tableFolder;
    const Hyphenation& language =
        Hyphenation::OfLanguage(QStringLiteral("zz_PIPE"), WriteTable(tableFolder, "sta-tis-tik-dia-gram-me\n"));
    testsupport::PatternsArrival watch;

    EXPECT_EQ(Marked(QStringLiteral("Statistikdiagramme"), language.BreaksInsideWords(QStringLiteral("Statistikdiagramme"))),
              QStringLiteral("Sta-tis-tik-dia-gram-me"));
    EXPECT_FALSE(language.ReadingPatterns()) << "a word of the table reads no patterns";
    EXPECT_FALSE(ReaderHasOpened(pipe));

    EXPECT_TRUE(language.BreaksInsideWords(QStringLiteral("Balkendiagramme")).isEmpty());
    EXPECT_TRUE(language.ReadingPatterns());
    EXPECT_TRUE(language.BreaksInsideWords(QStringLiteral("Balkendiagramme")).isEmpty()) << "still not arrived";
    EXPECT_EQ(watch.Arrivals(), 0);

    // The patterns: a break between "n" and "d".
    QFile writer(pipe);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
    writer.write("UTF-8\nn1d\n");
    writer.close();
    ASSERT_TRUE(watch.WaitUntilRead(language));
    EXPECT_EQ(watch.Arrivals(), 1);
    EXPECT_EQ(Marked(QStringLiteral("Balkendiagramme"), language.BreaksInsideWords(QStringLiteral("Balkendiagramme"))),
              QStringLiteral("Balken-diagramme"));
    EXPECT_EQ(watch.Arrivals(), 1);
}

// The program ends while a dictionary is still being read, without waiting for the read: here one that never
// ends, from a pipe nobody writes to.
TEST(Hyphenation, TheProgramEndsWithoutWaitingForADictionaryRead)
{
    constexpr const char* kPipeFolderVariable = "QUILLON_TEST_NEVER_ENDING_DICTIONARY";
    if (const QString pipeFolder = qEnvironmentVariable(kPipeFolderVariable); !pipeFolder.isEmpty()) {
        Hyphenation::OverrideDictionaryFolder(pipeFolder);
        const Hyphenation& language = Hyphenation::OfLanguage(QStringLiteral("zz_NEVER"));
        EXPECT_TRUE(language.BreaksInsideWords(QStringLiteral("Balkendiagramme")).isEmpty());
        EXPECT_TRUE(language.ReadingPatterns());
        return;  // and the program ends
    }
    QTemporaryDir pipeFolder;
    ASSERT_EQ(mkfifo(QFile::encodeName(pipeFolder.filePath(QStringLiteral("hyph_zz_NEVER.dic"))).constData(), 0600), 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kPipeFolderVariable), pipeFolder.path());
    const std::string run = RunThisTestAgain(environment, 60000);
    EXPECT_TRUE(run.empty()) << "the program with a dictionary read that never ends " << run;
}

// In the sanitizer build, the leak check at the program's end reports a dictionary that was read and neither
// freed nor kept, and passes over what the hyphenation library itself loses of a dictionary it reads (a few
// bytes of some, here the German one) where the dictionary is freed.
TEST(HyphenPatterns, ADictionaryNeitherFreedNorKeptIsReportedByTheLeakCheck)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only the sanitizer build checks for leaks";
#else
    constexpr const char* kDropVariable = "QUILLON_TEST_DROP_DICTIONARY";
    const QString german = QStringLiteral("/usr/share/hyphen/hyph_de_DE.dic");
    if (const QString drop = qEnvironmentVariable(kDropVariable); !drop.isEmpty()) {
        std::unique_ptr<platform::HyphenPatterns> patterns = platform::HyphenPatterns::Read(german);
        ASSERT_TRUE(patterns);
        if (drop == QLatin1String("yes"))
            (void)patterns.release();  // nobody frees or keeps it
        return;
    }
    ASSERT_TRUE(QFile::exists(german));
    for (const char* drop : {"no", "yes"}) {
        SCOPED_TRACE(drop);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kDropVariable), QString::fromLatin1(drop));
        QProcess run;
        run.setProcessEnvironment(environment);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=HyphenPatterns.ADictionaryNeitherFreedNorKeptIsReportedByTheLeakCheck")});
        // A read of the dictionary and a leak check of its blocks take minutes on a busy machine.
        ASSERT_TRUE(run.waitForFinished(600000));
        const QString errors = QString::fromLocal8Bit(run.readAllStandardError());
        if (QLatin1String(drop) == QLatin1String("no")) {
            EXPECT_EQ(run.exitCode(), 0) << errors.toStdString();
        } else {
            // The dictionary's own blocks count, not only the object that held it: megabytes of patterns.
            EXPECT_NE(run.exitCode(), 0);
            static const QRegularExpression summary(QStringLiteral("SUMMARY: AddressSanitizer: (\\d+) byte"));
            const QRegularExpressionMatch leaked = summary.match(errors);
            ASSERT_TRUE(leaked.hasMatch()) << errors.toStdString();
            EXPECT_GT(leaked.captured(1).toLongLong(), 1000000) << leaked.captured(0).toStdString();
        }
    }
#endif
}
