// The language files: which file the settings or the system language choose, and how a file is read
// into the table.
#include "host/config/LanguageChoice.h"
#include "host/config/LanguageFile.h"
#include "platform/dialogs/QtTranslation.h"
#include "tests/support/TextPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary root. The Language folder below it is created on the first Put.
class LanguageFolderTest : public testing::Test
{
protected:
    void SetUp() override { KeepXmlWhiteSpace(); }

    QString Folder() const { return m_root.filePath(QStringLiteral("Language")); }
    // The default content is an empty but well-formed file, enough for the choice tests, which
    // only need the file to exist.
    void Put(const QString& name, const QByteArray& content = "<L/>")
    {
        ASSERT_TRUE(QDir().mkpath(Folder()));
        QFile file(QDir(Folder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // The table is taken by value, so a prefilled one can be passed in to check merging. The read
    // must succeed, and the resulting table is returned.
    LanguageMap Read(const QByteArray& content, LanguageMap table = {})
    {
        Put(QStringLiteral("x.la"), content);
        EXPECT_EQ(ReadLanguageFile(QDir(Folder()).filePath(QStringLiteral("x.la")), &table), XmlReadOutcome::Read);
        return table;
    }

    QTemporaryDir m_root;
};

TEST_F(LanguageFolderTest, TheSettingOrTheSystemLanguageChoosesTheFile)
{
    for (const char* name : {"english.la", "Deutsch.la", "german.la", "french.la", "Spanish.la", "Polish.la"})
        Put(QString::fromLatin1(name));
    // A directory whose name ends in .la, to check that it is not taken as a language file.
    ASSERT_TRUE(QDir(Folder()).mkdir(QStringLiteral("folder.la")));
    // outside.la lies in the root, one level above Language, as the target of the "../outside.la"
    // row.
    ASSERT_TRUE(QDir(m_root.path()).exists() && QFile(m_root.filePath("outside.la")).open(QIODevice::WriteOnly));

    // Each row gives the setting, the system language id and the file expected. A setting naming
    // an existing file wins whatever the id: Deutsch.la with 1033 gives Deutsch.la. A setting that
    // names an absent file, a path outside the folder, "..", a directory, or a file in the wrong
    // case falls back to english.la, not to the id ("x" with 3079 gives english.la). With an empty
    // setting the id decides: 3079 gives german.la, 2060 french.la, 11274 Spanish.la and 1045
    // Polish.la, while 1031, 1042 and 0 give english.la.
    const struct
    {
        const char* setting;
        uint16_t systemId;
        const char* chosen;
    } rows[] = {
        {"Deutsch.la", 1033, "Deutsch.la"},  {"Spanish.la", 3079, "Spanish.la"}, {"Korean.la", 1033, "english.la"},
        {"", 3079, "german.la"},             {"", 1031, "english.la"},           {"", 2060, "french.la"},
        {"", 11274, "Spanish.la"},           {"", 1045, "Polish.la"},            {"", 1042, "english.la"},
        {"", 0, "english.la"},               {"x", 3079, "english.la"},
        {"../outside.la", 0, "english.la"},  {"..", 0, "english.la"},            {"folder.la", 0, "english.la"},
        {"deutsch.la", 0, "english.la"},
    };
    for (const auto& row : rows) {
        const LanguageChoice choice = ChooseLanguageFile(QString::fromLatin1(row.setting), row.systemId, Folder());
        EXPECT_EQ(choice.chosenName, QString::fromLatin1(row.chosen)) << row.setting << " " << row.systemId;
        // In every row the file name equals the chosen name.
        EXPECT_EQ(choice.fileName, QString::fromLatin1(row.chosen)) << row.setting << " " << row.systemId;
    }
}

TEST_F(LanguageFolderTest, WithoutGermanLaTheAustrianSystemGetsEnglish)
{
    Put(QStringLiteral("Deutsch.la"));
    // With Deutsch.la present but german.la absent, id 3079 does not fall back to Deutsch.la. The
    // choice is english.la, although no english.la was written here.
    const LanguageChoice choice = ChooseLanguageFile(QString(), 3079, Folder());
    EXPECT_EQ(choice.chosenName, QStringLiteral("english.la"));
}

TEST(LanguageCommands, CommandsAndFilesMatchExactly)
{
    // Commands 50501 to 50512 map to these names in both directions, with exact spelling and case.
    const std::pair<unsigned, const char*> rows[] = {
        {50501, "chinese.la"}, {50502, "english.la"},  {50503, "ruassia.la"},  {50504, "french.la"},
        {50505, "Deutsch.la"}, {50506, "Spanish.la"},  {50507, "Korean.la"},   {50508, "Polish.la"},
        {50509, "Portugal.la"}, {50510, "italian.la"}, {50511, "turkish.la"},  {50512, "hungarian.la"},
    };
    for (const auto& [command, file] : rows) {
        EXPECT_EQ(LanguageFileOfCommand(command), QString::fromLatin1(file));
        EXPECT_EQ(LanguageCommandOfFile(QString::fromLatin1(file)), static_cast<int>(command));
    }
    // Commands just outside the range give no file. german.la, which only the system language
    // chooses, has no command, and lowercase "deutsch.la" matches nothing.
    EXPECT_FALSE(LanguageFileOfCommand(50513));
    EXPECT_FALSE(LanguageFileOfCommand(50500));
    EXPECT_FALSE(LanguageCommandOfFile(QStringLiteral("german.la")));
    EXPECT_FALSE(LanguageCommandOfFile(QStringLiteral("deutsch.la")));
}

// Every language the program speaks has Qt's translation installed for Qt's own dialogs (Portuguese the
// Brazilian one, the only one there is), the system language's German file too; a file of no known language
// leaves Qt English.
TEST(LanguageCommands, EveryLanguageFileHasQtsTranslation)
{
    // Each row gives a language file and the text that QPrintDialog's "Print" must become once
    // that file's Qt locale is installed. german.la expects the same text as Deutsch.la, and
    // klingon.la expects the untranslated word.
    const std::pair<const char*, const char*> rows[] = {
        {"chinese.la", "\u6253\u5370"},
        {"english.la", "Print"},
        {"ruassia.la", "\u041f\u0435\u0447\u0430\u0442\u044c"},
        {"french.la", "Imprimer"},
        {"Deutsch.la", "Drucken"},
        {"german.la", "Drucken"},
        {"Spanish.la", "Imprimir"},
        {"Korean.la", "\uc778\uc1c4"},
        {"Polish.la", "Drukowanie"},
        {"Portugal.la", "Imprimir"},
        {"italian.la", "Stampa"},
        {"turkish.la", "Yazd\u0131r"},
        {"hungarian.la", "Nyomtat\u00e1s"},
        {"klingon.la", "Print"},
    };
    for (const auto& [file, print] : rows) {
        SCOPED_TRACE(file);
        const QString locale = QtLocaleOfLanguageFile(QString::fromLatin1(file));
        const platform::QtTranslation translation = platform::UseQtTranslation(locale);
        // Installation must not fail outright for any row, klingon.la included.
        EXPECT_NE(translation.outcome, platform::QtTranslationOutcome::NotInstalled) << locale.toStdString();
        EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QString::fromUtf8(print));
    }
    // Every command's file must map to a non-empty Qt locale.
    for (unsigned command = 50501; command <= 50512; ++command)
        EXPECT_FALSE(QtLocaleOfLanguageFile(LanguageFileOfCommand(command).value_or(QString())).isEmpty()) << command;
    // Resets Qt's translation with an empty locale so later tests in the process do not inherit
    // the last row's language.
    platform::UseQtTranslation(QString());
}

TEST_F(LanguageFolderTest, EntriesAreReadUpToTheFirstWithoutAttribute)
{
    // Entries are read in order, and the key is the first attribute whatever its name (k="two").
    // Comments and loose text are skipped. The first element without attributes ends reading, so
    // "three" is never read, yet the outcome is still Read.
    const LanguageMap table = Read("<?xml version=\"1.0\" encoding=\"UTF-8\"?><L>"
                                   "<T key=\"one\">First</T><!-- comment --> loose text <T k=\"two\" other=\"x\">Zwei</T>"
                                   "<T>stops here</T><T key=\"three\">never</T></L>");
    EXPECT_EQ(table, (LanguageMap{{"one", "First"}, {"two", "Zwei"}}));
}

TEST_F(LanguageFolderTest, TextsKeepTheirSpacesAndCharacters)
{
    // The file starts with a byte-order mark and must still be read. It also checks that spaces
    // and newlines are kept and UTF-8 is decoded, that a repeated key keeps its last text, that
    // element content yields an empty text, and that format markers stay literal.
    const LanguageMap table = Read("\xEF\xBB\xBF<L><T key=\"pad\">  two sides \n</T><T key=\"de\">Gr\xC3\xB6\xC3\x9F" "e</T>"
                                   "<T key=\"zh\">\xE4\xB8\xAD\xE6\x96\x87</T><T key=\"again\">old</T><T key=\"again\">new</T>"
                                   "<T key=\"child\"><b>bold</b></T><T key=\"empty\"/><T key=\"format\">%s|%d%n</T></L>");
    EXPECT_EQ(table.at("pad"), QStringLiteral("  two sides \n"));
    EXPECT_EQ(table.at("de"), QString::fromUtf8("Größe"));
    EXPECT_EQ(table.at("zh"), QString::fromUtf8("中文"));
    EXPECT_EQ(table.at("again"), QStringLiteral("new"));
    EXPECT_EQ(table.at("child"), QString());
    EXPECT_EQ(table.at("empty"), QString());
    EXPECT_EQ(table.at("format"), QStringLiteral("%s|%d%n"));
}

TEST_F(LanguageFolderTest, ALoadAddsToTheTableAndABrokenFileChangesNothing)
{
    const LanguageMap before{{"kept", "from before"}, {"one", "old"}};
    // Loading merges into the given table: keys the file lacks are kept, and keys it has are
    // overwritten.
    EXPECT_EQ(Read("<L><T key=\"one\">new</T></L>", before), (LanguageMap{{"kept", "from before"}, {"one", "new"}}));

    LanguageMap table = before;
    Put(QStringLiteral("broken.la"), "<L><T key=\"one\">half");
    // The broken file had already opened the "one" entry, yet the table still holds "old", so a
    // malformed file adds nothing part-way. A missing file likewise changes nothing.
    EXPECT_EQ(ReadLanguageFile(QDir(Folder()).filePath(QStringLiteral("broken.la")), &table), XmlReadOutcome::Malformed);
    EXPECT_EQ(ReadLanguageFile(QDir(Folder()).filePath(QStringLiteral("none.la")), &table), XmlReadOutcome::Missing);
    EXPECT_EQ(table, before);
}

}  // namespace
