// quillon-word-breaks as the build runs it, with a folder of hyphenation dictionaries of the test's own: a
// language whose dictionary is not installed stops the build with a message that names the dictionary and its
// package, and writes no table; a language without a dictionary gets a table of unbroken words; a table made
// from a dictionary names it among the files it depends on, so that a changed dictionary makes it anew.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ToolRun
{
    int exitCode = -1;
    QString errors;
};

class WordBreaksTool : public testing::Test
{
protected:
    ToolRun Run(const char* languageFile)
    {
        QProcess tool;
        tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/quillon-word-breaks"),
                   {QStringLiteral("--dictionaries=") + m_dictionaries.path(),
                    QStringLiteral(QUILLON_LANGUAGE_DIR "/") + QLatin1String(languageFile), Table(), Dependencies()});
        if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit)
            return {};
        return {tool.exitCode(), QString::fromLocal8Bit(tool.readAllStandardError())};
    }
    QString Table() const { return m_output.filePath(QStringLiteral("words.breaks")); }
    QString Dependencies() const { return m_output.filePath(QStringLiteral("words.d")); }
    QString Dictionary(const char* locale) const
    {
        return m_dictionaries.filePath(QStringLiteral("hyph_%1.dic").arg(QLatin1String(locale)));
    }
    static QString Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The words of the table, without its remarks.
    QStringList TableWords() const
    {
        QStringList words = Read(Table()).split(u'\n', Qt::SkipEmptyParts);
        words.removeIf([](const QString& line) { return line.startsWith(u'#'); });
        return words;
    }

    QTemporaryDir m_dictionaries;
    QTemporaryDir m_output;
};

TEST_F(WordBreaksTool, ALanguageWhoseDictionaryIsNotInstalledStopsTheBuildNamingTheDictionaryAndItsPackage)
{
    const ToolRun run = Run("Deutsch.la");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(Dictionary("de_DE"))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("hyphen-de"))) << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(Table())) << "a table without a single break";
}

TEST_F(WordBreaksTool, ALanguageWithoutADictionaryGetsATableOfUnbrokenWords)
{
    for (const char* languageFile : {"turkish.la", "chinese.la", "Korean.la"}) {
        SCOPED_TRACE(languageFile);
        const ToolRun run = Run(languageFile);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QStringList words = TableWords();
        EXPECT_FALSE(words.isEmpty());
        EXPECT_TRUE(std::none_of(words.begin(), words.end(), [](const QString& word) { return word.contains(u'-'); }));
        EXPECT_EQ(Read(Dependencies()).trimmed(),
                  Table() + QStringLiteral(": ") + QStringLiteral(QUILLON_LANGUAGE_DIR "/") + QLatin1String(languageFile));
    }
}

TEST_F(WordBreaksTool, ATableMadeFromADictionaryDependsOnIt)
{
    {
        QFile dictionary(Dictionary("de_DE"));
        ASSERT_TRUE(dictionary.open(QIODevice::WriteOnly));
        dictionary.write("UTF-8\nn1d\n");  // a break between "n" and "d"
    }
    const ToolRun run = Run("Deutsch.la");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QStringList words = TableWords();
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const QString& word) { return word.contains(u"n-d"); }))
        << Read(Table()).left(400).toStdString();
    const QStringList dependencies = Read(Dependencies()).trimmed().split(u' ');
    EXPECT_TRUE(dependencies.contains(Dictionary("de_DE"))) << Read(Dependencies()).toStdString();
}

}  // namespace
