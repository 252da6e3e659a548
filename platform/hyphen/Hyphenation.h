#pragma once
// Where a language's hyphenation patterns let a word break at the end of a line, from the system's hyphenation
// dictionaries (one file of patterns per language and territory, such as hyph_de_DE.dic).
#include <QList>
#include <QString>

#include <future>
#include <memory>

namespace platform {

class Hyphenation
{
public:
    // The patterns of a language by its locale name ("de_DE", "ru_RU"), kept until the process ends. The first
    // call for a language starts reading its dictionary on a thread of its own and returns at once: a large
    // dictionary takes seconds to read, which a program spends best before its first page that breaks a word.
    // Where the system has no dictionary for the name (or it is not a bare name, or the file cannot be read),
    // the patterns are empty: no break inside a word. Any thread may ask and hyphenate.
    static const Hyphenation& OfLanguage(const QString& locale);

    ~Hyphenation();
    Hyphenation(const Hyphenation&) = delete;
    Hyphenation& operator=(const Hyphenation&) = delete;

    // These two wait until the dictionary has been read.
    bool HasPatterns() const;
    // The places inside the words of `text` (its runs of letters) where the patterns let a line break, each as
    // the index of the character that begins the next line, in ascending order; every break leaves at least two
    // letters of its word on either line.
    QList<qsizetype> BreaksInsideWords(const QString& text) const;

private:
    struct Patterns;

    explicit Hyphenation(std::shared_future<std::unique_ptr<Patterns>> patterns);
    static QList<qsizetype> BreaksInside(Patterns& patterns, const QString& word);

    std::shared_future<std::unique_ptr<Patterns>> m_patterns;  // null once read: none
};

}  // namespace platform
