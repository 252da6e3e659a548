// quillon-word-breaks: writes the table of words broken ahead of a language file (see
// platform/hyphen/WordBreakTable.h): every word of its texts, each with the breaks the system's hyphenation
// dictionary of the file's language gives it, so that the program breaks its own texts without reading a
// dictionary. The build runs it for every language file; with a third argument it also writes, for the build,
// the files the table was made from. A language that has a dictionary whose file is not installed stops the
// build, naming the file and its package: its table would break none of its words.
#include "LanguageCommands.h"
#include "host/config/LanguageFile.h"
#include "platform/hyphen/HyphenPatterns.h"
#include "platform/hyphen/WordBreakTable.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <set>
#include <string_view>

namespace {

// The Debian package that installs each language's hyphenation dictionary (scripts/install-deps installs them
// all). A language not listed has none: its words break between words only.
struct DictionaryPackage
{
    const char* locale;
    const char* package;
};

constexpr DictionaryPackage kDictionaryPackages[] = {
    {"de_DE", "hyphen-de"}, {"en_US", "hyphen-en-us"}, {"es_ES", "hyphen-es"},    {"fr_FR", "hyphen-fr"},
    {"hu_HU", "hyphen-hu"}, {"it_IT", "hyphen-it"},    {"pl_PL", "hyphen-pl"},    {"pt_PT", "hyphen-pt-pt"},
    {"ru_RU", "hyphen-ru"},
};

const char* DictionaryPackageOf(std::string_view locale)
{
    for (const DictionaryPackage& row : kDictionaryPackages)
        if (locale == row.locale)
            return row.package;
    return nullptr;
}

int Fail(const QString& message)
{
    std::fprintf(stderr, "quillon-word-breaks: %s\n", qPrintable(message));
    return 1;
}

// The words of the texts in their pattern spelling, those long enough to break.
std::set<QString> WordsOf(const LanguageMap& texts)
{
    std::set<QString> words;
    for (const auto& entry : texts) {
        const QString& text = entry.second;
        for (qsizetype start = 0; start < text.size();) {
            qsizetype end = start;
            while (end < text.size() && platform::IsWordCharacter(text[end]))
                ++end;
            if (end - start >= 2 * platform::kLeastLettersOnALine)
                words.insert(platform::PatternSpelling(text.mid(start, end - start)));
            start = end + 1;
        }
    }
    return words;
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// A path as a build dependency file writes it.
QByteArray DependencyPath(const QString& path)
{
    return QFileInfo(path).absoluteFilePath().toLocal8Bit().replace(" ", "\\ ");
}

}  // namespace

int main(int argc, char** argv)
{
    // The system's folder of dictionaries, or the one an option names.
    QString dictionaryFolder = QLatin1String(platform::kSystemDictionaryFolder);
    const QString folderOption = QStringLiteral("--dictionaries=");
    if (argc > 1 && QString::fromLocal8Bit(argv[1]).startsWith(folderOption)) {
        dictionaryFolder = QString::fromLocal8Bit(argv[1]).sliced(folderOption.size());
        --argc;
        ++argv;
    }
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: quillon-word-breaks [--dictionaries=FOLDER] LANGUAGE-FILE TABLE [DEPENDENCY-FILE]\n"
                             "Writes the words of the language file, broken by its language's hyphenation\n"
                             "dictionary (in FOLDER, by default %s), into TABLE.\n",
                     platform::kSystemDictionaryFolder);
        return 2;
    }
    const QString languagePath = QString::fromLocal8Bit(argv[1]);
    const QString tablePath = QString::fromLocal8Bit(argv[2]);
    const QString languageFile = QFileInfo(languagePath).fileName();
    const LanguageCommand* language = FindLanguageCommandOfFile(languageFile.toStdString());
    if (!language)
        return Fail(QStringLiteral("%1 is no file of a language command").arg(languageFile));
    LanguageMap texts;
    if (ReadLanguageFile(languagePath, &texts) != XmlReadOutcome::Read)
        return Fail(QStringLiteral("cannot read %1").arg(languagePath));

    const QString locale = QString::fromLatin1(language->locale);
    const QString dictionaryPath = dictionaryFolder + u'/' + platform::DictionaryFileName(locale);
    const char* package = DictionaryPackageOf(language->locale);
    const bool hasDictionary = package != nullptr;
    if (hasDictionary && !QFileInfo(dictionaryPath).isFile())
        return Fail(QStringLiteral("the hyphenation dictionary of %1, %2, is not installed: install the package %3 "
                                   "(scripts/install-deps installs it)")
                        .arg(languageFile, dictionaryPath, QLatin1String(package)));
    std::unique_ptr<platform::HyphenPatterns> patterns;
    if (hasDictionary && !(patterns = platform::HyphenPatterns::Read(dictionaryPath)))
        return Fail(QStringLiteral("cannot read the patterns of %1").arg(dictionaryPath));

    QList<std::pair<QString, QList<qsizetype>>> words;
    for (const QString& word : WordsOf(texts))
        words.append({word, patterns ? patterns->BreaksInside(word) : QList<qsizetype>()});
    const QString source = hasDictionary ? QFileInfo(dictionaryPath).fileName()
                                         : QStringLiteral("no dictionary (there is none for %1)").arg(locale);
    const std::optional<QByteArray> table = platform::WordBreakTable::Text(
        {QStringLiteral("The words of %1, broken by %2.").arg(languageFile, source)}, words);
    if (!table || !Write(tablePath, *table))
        return Fail(QStringLiteral("cannot write %1").arg(tablePath));

    if (argc == 4) {
        QByteArray dependencies = DependencyPath(tablePath) + ": " + DependencyPath(languagePath);
        if (hasDictionary)
            dependencies += " " + DependencyPath(dictionaryPath);
        if (!Write(QString::fromLocal8Bit(argv[3]), dependencies + '\n'))
            return Fail(QStringLiteral("cannot write %1").arg(QString::fromLocal8Bit(argv[3])));
    }
    return 0;
}
