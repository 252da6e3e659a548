#pragma once
// One dictionary of hyphenation patterns as libhyphen reads it (a file of the system's hyphenation dictionaries,
// such as hyph_de_DE.dic: its patterns, and where it has them its whole words and compounds), and the places
// where it lets a word break. Shared by the program, which reads a dictionary only for a word its language's
// table lacks, and the build's tool that writes those tables, so that both break a word alike.
#include <QList>
#include <QString>

#include <memory>
#include <mutex>

struct _HyphenDict;

namespace platform {

// Every break leaves at least this many letters of its word on either line.
inline constexpr int kLeastLettersOnALine = 2;

// Where the system keeps its hyphenation dictionaries, and the name of a language's dictionary there by its
// locale name ("de_DE" gives "hyph_de_DE.dic").
inline constexpr const char* kSystemDictionaryFolder = "/usr/share/hyphen";
QString DictionaryFileName(const QString& locale);

// A word's letters: letters and their marks. A text's words are its runs of them.
bool IsWordCharacter(QChar c);
// A word as the patterns and the tables spell it: each character in lower case (one UTF-16 unit like the
// letter, so that places count alike in both).
QString PatternSpelling(const QString& word);

class HyphenPatterns
{
public:
    // The patterns of the dictionary file, read as UTF-8 whatever the file's own encoding; null where the file
    // cannot be read or its patterns do not load. A large dictionary takes seconds.
    static std::unique_ptr<HyphenPatterns> Read(const QString& path);

    ~HyphenPatterns();
    HyphenPatterns(const HyphenPatterns&) = delete;
    HyphenPatterns& operator=(const HyphenPatterns&) = delete;

    // The places inside one word where the patterns let a line break, each as the index of the character that
    // begins the next line, ascending; none that would change the word's letters (such as Hungarian "ssz"
    // written "sz-sz"). Any thread may ask.
    QList<qsizetype> BreaksInside(const QString& word) const;

private:
    explicit HyphenPatterns(_HyphenDict* dictionary);

    _HyphenDict* m_dictionary;
    mutable std::mutex m_use;  // the library promises nothing about two threads in one dictionary
};

}  // namespace platform
