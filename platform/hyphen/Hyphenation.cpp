#include "platform/hyphen/Hyphenation.h"

#include "platform/text/IconvConverter.h"

#include <QFile>
#include <QFileInfo>

#include <hyphen.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// One dictionary's patterns, read as UTF-8 whatever the file's own encoding, so that words go in as UTF-8 and
// the places come back counted in characters.
struct Hyphenation::Patterns {
    explicit Patterns(HyphenDict* loaded) : dictionary(loaded) {}
    ~Patterns() { hnj_hyphen_free(dictionary); }
    Patterns(const Patterns&) = delete;
    Patterns& operator=(const Patterns&) = delete;

    HyphenDict* dictionary;
    std::mutex use;  // the library promises nothing about two threads in one dictionary
};

namespace {

constexpr const char* kDictionaryFolder = "/usr/share/hyphen";
constexpr int kLeastLettersOnALine = 2;

bool IsBareLocaleName(const QString& locale)
{
    return !locale.isEmpty() && std::all_of(locale.begin(), locale.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    });
}

// The dictionary's text with its patterns in UTF-8: its first line names their encoding. Empty where that
// encoding is unknown or the patterns do not convert.
QByteArray InUtf8(const QByteArray& dictionary)
{
    const qsizetype lineEnd = dictionary.indexOf('\n');
    if (lineEnd < 0)
        return {};
    const QByteArray encoding = dictionary.left(lineEnd).trimmed();
    if (encoding == "UTF-8")
        return dictionary;
    bool converted = true;
    std::string utf8 = "UTF-8\n";
    IconvConverter("UTF-8", encoding.constData())
        .convert(std::string_view(dictionary.constData() + lineEnd + 1, size_t(dictionary.size() - lineEnd - 1)), utf8,
                 [&converted](std::string_view, std::string&) {
                     converted = false;
                     return size_t(1);
                 });
    return converted ? QByteArray::fromStdString(utf8) : QByteArray();
}

// The patterns of a dictionary's text, for the caller to free; null where they do not load.
HyphenDict* Loaded(QByteArray text)
{
    FILE* stream = text.isEmpty() ? nullptr : fmemopen(text.data(), size_t(text.size()), "r");
    if (!stream)
        return nullptr;
    HyphenDict* loaded = hnj_hyphen_load_file(stream);
    std::fclose(stream);
    return loaded;
}

bool IsWordCharacter(QChar c)
{
    return c.isLetter() || c.isMark();
}

}  // namespace

Hyphenation::Hyphenation(std::shared_future<std::unique_ptr<Patterns>> patterns) : m_patterns(std::move(patterns)) {}

Hyphenation::~Hyphenation() = default;

const Hyphenation& Hyphenation::OfLanguage(const QString& locale)
{
    static std::mutex guard;
    // Destroyed as the process ends, each first waiting for a read still going on.
    static std::map<QString, std::unique_ptr<Hyphenation>> asked;
    const std::lock_guard lock(guard);
    std::unique_ptr<Hyphenation>& entry = asked[locale];
    if (entry)
        return *entry;
    const QString path = QStringLiteral("%1/hyph_%2.dic").arg(QLatin1String(kDictionaryFolder), locale);
    if (!IsBareLocaleName(locale) || !QFileInfo(path).isFile()) {
        // No dictionary: nothing to wait for.
        std::promise<std::unique_ptr<Patterns>> none;
        none.set_value(nullptr);
        entry.reset(new Hyphenation(none.get_future().share()));
        return *entry;
    }
    entry.reset(new Hyphenation(std::async(std::launch::async, [path]() -> std::unique_ptr<Patterns> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        HyphenDict* loaded = Loaded(InUtf8(file.readAll()));
        return loaded ? std::make_unique<Patterns>(loaded) : nullptr;
    })));
    return *entry;
}

bool Hyphenation::HasPatterns() const
{
    return m_patterns.get() != nullptr;
}

QList<qsizetype> Hyphenation::BreaksInsideWords(const QString& text) const
{
    QList<qsizetype> breaks;
    Patterns* patterns = m_patterns.get().get();
    if (!patterns)
        return breaks;
    for (qsizetype start = 0; start < text.size();) {
        if (!IsWordCharacter(text[start])) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < text.size() && IsWordCharacter(text[end]))
            ++end;
        for (const qsizetype inside : BreaksInside(*patterns, text.mid(start, end - start)))
            breaks.append(start + inside);
        start = end;
    }
    return breaks;
}

// A word's breaks by the patterns, leaving out those that would change its letters (such as Hungarian "ssz"
// written "sz-sz"): the line keeps the word as written.
QList<qsizetype> Hyphenation::BreaksInside(Patterns& patterns, const QString& word)
{
    QList<qsizetype> breaks;
    if (word.size() < 2 * kLeastLettersOnALine)
        return breaks;
    // The patterns are lower case; a letter's lower case is one UTF-16 unit like the letter, so the places count
    // alike in both. Letters outside the basic plane are no word characters, so every character is one unit.
    QString lower = word;
    for (QChar& c : lower)
        c = c.toLower();
    const QByteArray utf8 = lower.toUtf8();
    std::vector<char> places(size_t(utf8.size()) + 5);
    char** replacements = nullptr;
    int* positions = nullptr;
    int* cuts = nullptr;
    {
        HyphenDict* dictionary = patterns.dictionary;
        const std::lock_guard lock(patterns.use);
        hnj_hyphen_hyphenate3(dictionary, utf8.constData(), int(utf8.size()), places.data(), nullptr, &replacements,
                              &positions, &cuts, std::max<int>(kLeastLettersOnALine, dictionary->lhmin),
                              std::max<int>(kLeastLettersOnALine, dictionary->rhmin),
                              std::max<int>(kLeastLettersOnALine, dictionary->clhmin),
                              std::max<int>(kLeastLettersOnALine, dictionary->crhmin));
    }
    for (qsizetype i = 0; i + 1 < word.size(); ++i)
        if ((places[size_t(i)] & 1) && !(replacements && replacements[i]))
            breaks.append(i + 1);
    if (replacements) {
        for (qsizetype i = 0; i < utf8.size(); ++i)  // one entry a byte, the replacements at the characters
            std::free(replacements[i]);
        std::free(replacements);
        std::free(positions);
        std::free(cuts);
    }
    return breaks;
}

}  // namespace platform
