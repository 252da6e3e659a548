// quillon-word-breaks: writes the table of words broken ahead of a language file (see
// platform/hyphen/WordBreakTable.h): every word of its texts, each with the breaks the system's hyphenation
// dictionary of the file's language gives it, so that the program breaks its own texts without reading a
// dictionary. The build runs it for every language file; with a third argument it also writes, for the build,
// the files the table was made from.
#include "LanguageCommands.h"
#include "host/config/LanguageFile.h"
#include "platform/hyphen/HyphenPatterns.h"
#include "platform/hyphen/WordBreakTable.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <set>

namespace {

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
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: quillon-word-breaks LANGUAGE-FILE TABLE [DEPENDENCY-FILE]\n"
                             "Writes the words of the language file, broken by its language's hyphenation\n"
                             "dictionary, into TABLE.\n");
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
    const QString dictionaryPath =
        QLatin1String(platform::kSystemDictionaryFolder) + u'/' + platform::DictionaryFileName(locale);
    const bool hasDictionary = QFileInfo(dictionaryPath).isFile();
    std::unique_ptr<platform::HyphenPatterns> patterns;
    if (hasDictionary && !(patterns = platform::HyphenPatterns::Read(dictionaryPath)))
        return Fail(QStringLiteral("cannot read the patterns of %1").arg(dictionaryPath));

    QList<std::pair<QString, QList<qsizetype>>> words;
    for (const QString& word : WordsOf(texts))
        words.append({word, patterns ? patterns->BreaksInside(word) : QList<qsizetype>()});
    const QString source = hasDictionary ? QFileInfo(dictionaryPath).fileName()
                                         : QStringLiteral("no dictionary (none for %1 on the building system)").arg(locale);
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
