#pragma once
// A language's words broken ahead: the words of a language file, each with the places where the language's
// dictionary lets it break, written when the program is built and shipped beside the language file, so that
// the program breaks its own texts without reading a dictionary.
//
// The file is UTF-8 text, one word a line in its pattern spelling (lower case) with a hyphen at each break
// ("sta-tis-tik-dia-gram-me"; a word is letters and marks only, so no hyphen is its own); lines that begin with
// "#" are remarks. A word the table lists without a hyphen does not break.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

class WordBreakTable
{
public:
    // The table of a language file, by the file's name ("Deutsch.la" gives "Deutsch.breaks").
    static QString FileNameFor(const QString& languageFile);

    // The table the file holds; nullopt where it cannot be read or a line is not a word with its breaks.
    static std::optional<WordBreakTable> Read(const QString& path);

    // The words' lines of a table, in the order given, after the remark lines; nullopt for a word that is no
    // run of letters or whose breaks lie outside it.
    static std::optional<QByteArray> Text(const QStringList& remarks,
                                          const QList<std::pair<QString, QList<qsizetype>>>& words);

    // The breaks of a word in its pattern spelling, or null where the table does not list it.
    const QList<qsizetype>* Find(const QString& spelling) const;
    qsizetype size() const { return m_words.size(); }

private:
    QHash<QString, QList<qsizetype>> m_words;
};

}  // namespace platform
