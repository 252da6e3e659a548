// The language files shipped beside the program: english.la is the reference, and every other file must give a
// text for exactly its keys, with the same argument places, so that no caption or message of any language comes
// out empty or reads arguments that the code does not pass.
#include "tests/language/LanguageFileReader.h"
#include "tests/language/Placeholders.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using languagefiles::Describe;
using languagefiles::FindPlaceholders;
using languagefiles::LanguageFile;
using languagefiles::ReadLanguageFile;

// The names the language commands write into the settings.
const std::vector<std::string> kShippedFiles = {
    "chinese.la", "english.la", "ruassia.la", "french.la", "Deutsch.la", "Spanish.la",
    "Korean.la", "Polish.la", "Portugal.la", "italian.la", "turkish.la", "hungarian.la"};

std::string PathOf(const std::string& name)
{
    // QUILLON_LANGUAGE_DIR is a string fixed at compile time that names the folder of language
    // files.
    return std::string(QUILLON_LANGUAGE_DIR) + "/" + name;
}

std::map<std::string, QString> TextsOf(const LanguageFile& file)
{
    // A later entry with the same key overwrites an earlier one.
    std::map<std::string, QString> texts;
    for (const auto& entry : file.entries)
        texts[entry.key] = entry.text;
    return texts;
}

const std::map<std::string, QString>& EnglishTexts()
{
    // Read once and kept for all tests. An unreadable english.la gives an empty map, which
    // HoldsExactlyTheKeysOfEnglish catches.
    static const std::map<std::string, QString> english = TextsOf(ReadLanguageFile(PathOf("english.la")));
    return english;
}

TEST(LanguageFolder, HoldsTheTwelveFilesAndNoOtherLanguageFile)
{
    std::set<std::string> present;
    for (const auto& item : std::filesystem::directory_iterator(QUILLON_LANGUAGE_DIR))
        if (item.path().extension() == ".la")
            present.insert(item.path().filename().string());
    // Only files ending in .la count, and they must match the twelve names exactly.
    EXPECT_EQ(present, std::set<std::string>(kShippedFiles.begin(), kShippedFiles.end()));
}

TEST(LanguagePlaceholders, FindsArgumentPlacesAndNothingElse)
{
    // Each row gives a text and the Describe line expected for it. Flags, width, precision and
    // length letters drop out, so "%ld" becomes "%d".
    const struct { const char* text; const char* places; } rows[] = {
        {"%s: %s", "%s %s"},
        {"Device time: %X-%02X-%X ", "%X %X %X"},
        {"Looking on %s at %d baud", "%s %d"},
        {"%ld bytes, %5.1f%%", "%d %f"},
        {"(%) and 100% done, 50 %", "(none)"},
        {"%2 of %1", "%1 %2"},
        {"written %n", "%n"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Describe(FindPlaceholders(QString::fromUtf8(row.text))), QString::fromUtf8(row.places)) << row.text;
}

class ShippedLanguageFile : public testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        file = ReadLanguageFile(PathOf(GetParam()));
        // An assertion in SetUp ends the test before its body runs.
        ASSERT_TRUE(file.parsed) << GetParam() << ": " << file.error;
        texts = TextsOf(file);
    }

    LanguageFile file;
    std::map<std::string, QString> texts;
};

TEST_P(ShippedLanguageFile, ParsesWithOneKeyedEntryPerKey)
{
    EXPECT_FALSE(file.entries.empty());
    EXPECT_EQ(file.entriesWithoutKey, 0) << "an entry without an attribute ends the list the program reads";
    // The streamed message is evaluated only when the check fails, so front() is read only when
    // the list is not empty.
    EXPECT_TRUE(file.repeatedKeys.empty()) << "first repeated key: " << file.repeatedKeys.front();
}

TEST_P(ShippedLanguageFile, HoldsExactlyTheKeysOfEnglish)
{
    const auto& english = EnglishTexts();
    ASSERT_FALSE(english.empty());
    for (const auto& [key, text] : english)
        EXPECT_TRUE(texts.count(key)) << "missing key " << key;
    for (const auto& [key, text] : texts)
        EXPECT_TRUE(english.count(key)) << "key not in english.la: " << key;
}

TEST_P(ShippedLanguageFile, GivesATextWhereverEnglishDoes)
{
    for (const auto& [key, englishText] : EnglishTexts()) {
        const auto found = texts.find(key);
        // Missing keys are reported by HoldsExactlyTheKeysOfEnglish. A key whose English text is
        // blank needs no text here.
        if (found != texts.end() && !englishText.trimmed().isEmpty()) {
            EXPECT_FALSE(found->second.trimmed().isEmpty()) << "empty text for " << key;
        }
    }
}

TEST_P(ShippedLanguageFile, KeepsTheArgumentPlacesOfEnglish)
{
    for (const auto& [key, englishText] : EnglishTexts()) {
        const auto found = texts.find(key);
        if (found == texts.end())
            continue;
        // Comparing Describe lines makes the order of printf places matter, but not the order of
        // numbered places.
        EXPECT_EQ(Describe(FindPlaceholders(found->second)).toStdString(),
                  Describe(FindPlaceholders(englishText)).toStdString())
            << key;
    }
}

TEST_P(ShippedLanguageFile, NamesAnInstalledFontForItsTexts)
{
    const auto face = texts.find("SystemFont");
    ASSERT_NE(face, texts.end());
    EXPECT_LE(face->second.size(), 31) << "the face field holds at most 31 characters";
    // The family must be one that Qt's font database knows on this machine.
    EXPECT_TRUE(QFontDatabase::families().contains(face->second)) << face->second.toStdString();
}

std::string FileNameAsTestName(const testing::TestParamInfo<std::string>& info)
{
    // "Deutsch.la" becomes "Deutsch", because the dot is not allowed in a test name.
    return info.param.substr(0, info.param.find('.'));
}

// Runs every TEST_P once for each shipped file.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLanguageFile, testing::ValuesIn(kShippedFiles), FileNameAsTestName);

}  // namespace
