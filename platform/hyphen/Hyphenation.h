#pragma once
// Where a language lets a word break at the end of a line: the words of its table of words broken ahead (the
// program's own texts, broken when it was built) as the table lists them, any other word by the patterns of the
// system's hyphenation dictionary for the language (one file per language and territory, such as
// hyph_de_DE.dic), read on a thread of its own the first time such a word is asked for. Nothing ever waits for a
// dictionary: until its patterns have arrived such a word breaks nowhere, and their arrival is announced so that
// what was drawn without them can be drawn again.
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class WordBreakTable;

class Hyphenation
{
public:
    // The word breaks of a language by its locale name ("de_DE", "ru_RU") and the path of its table of words
    // broken ahead (none: every word by the patterns), kept until the process ends. A table that cannot be read
    // counts as none. Where the system has no dictionary for the name (or it is not a bare name), a word outside
    // the table breaks nowhere. Any thread may ask and hyphenate.
    static const Hyphenation& OfLanguage(const QString& locale, const QString& wordTable = {});

    // Called on the reading thread when a dictionary's patterns have arrived that a word was asked of before
    // (empty: nobody is told). The listener in place is replaced; once this returns, the one replaced is not
    // called any more.
    static void SetPatternsArrivalListener(std::function<void()> listener);

    // Where the dictionaries are looked for (tests); nullopt restores the system's folder. Takes effect for
    // the languages asked for afterwards.
    static void OverrideDictionaryFolder(std::optional<QString> folder);

    ~Hyphenation();
    Hyphenation(const Hyphenation&) = delete;
    Hyphenation& operator=(const Hyphenation&) = delete;

    // The places inside the words of `text` (its runs of letters) where the language lets a line break, each as
    // the index of the character that begins the next line, in ascending order; every break leaves at least two
    // letters of its word on either line. Never waits: a word outside the table whose patterns have not arrived
    // (their reading starts here) has none yet.
    QList<qsizetype> BreaksInsideWords(const QString& text) const;

    // Whether the language's patterns are being read: a word outside the table was asked for, and they have not
    // arrived yet.
    bool ReadingPatterns() const;

private:
    struct Patterns;

    Hyphenation(std::unique_ptr<WordBreakTable> table, std::shared_ptr<Patterns> patterns);

    std::unique_ptr<WordBreakTable> m_table;    // null: none
    std::shared_ptr<Patterns> m_patterns;
};

}  // namespace platform
