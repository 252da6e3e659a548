/*
 * Converts between a word table's text and its hash of words. Text inserts '-' at each break, and
 * Read strips the hyphens again, recording each one as the count of letters before it. For
 * example, "sta-tis-tik" reads back as "statistik" with breaks [3, 6]. A single bad line makes the
 * whole table unreadable.
 */
#include "platform/hyphen/WordBreakTable.h"

#include "platform/hyphen/HyphenPatterns.h"

#include <QFile>

#include <algorithm>

namespace platform {

namespace {

constexpr QChar kBreakMark = u'-';
constexpr char kRemarkStart = '#';
constexpr QLatin1StringView kTableSuffix(".breaks");

bool IsWord(const QString& word)
{
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), IsWordCharacter);
}

}  // namespace

QString WordBreakTable::FileNameFor(const QString& languageFile)
{
    const qsizetype dot = languageFile.lastIndexOf(u'.');
    // The dot must not be at index 0, so ".la" becomes ".la.breaks" while "Deutsch.la" becomes
    // "Deutsch.breaks".
    return (dot > 0 ? languageFile.left(dot) : languageFile) + kTableSuffix;
}

std::optional<WordBreakTable> WordBreakTable::Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    WordBreakTable table;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith(kRemarkStart))
            continue;
        QString word;
        QList<qsizetype> breaks;
        for (const QChar c : QString::fromUtf8(line)) {
            if (c != kBreakMark) {
                word.append(c);
                continue;
            }
            // A hyphen at the start of a line, or two in a row, rejects the whole table.
            if (word.isEmpty() || (!breaks.isEmpty() && breaks.last() == word.size()))
                return std::nullopt;
            breaks.append(word.size());
        }
        // A trailing hyphen ("ab-") or a word with a non-letter rejects the table too.
        if (!IsWord(word) || (!breaks.isEmpty() && breaks.last() == word.size()))
            return std::nullopt;
        // A word listed twice keeps the breaks of its last line.
        table.m_words.insert(word, breaks);
    }
    return table;
}

std::optional<QByteArray> WordBreakTable::Text(const QStringList& remarks,
                                               const QList<std::pair<QString, QList<qsizetype>>>& words)
{
    QByteArray text;
    for (const QString& remark : remarks)
        text += kRemarkStart + (u' ' + remark).toUtf8() + '\n';
    for (const auto& [word, breaks] : words) {
        if (!IsWord(word))
            return std::nullopt;
        QString marked = word;
        // Inserting from the last place backwards keeps the earlier places pointing into the
        // unmarked word. For "statistik" with [3, 6], inserting at 6 gives "statis-tik", then
        // inserting at 3 gives "sta-tis-tik".
        for (auto place = breaks.rbegin(); place != breaks.rend(); ++place) {
            if (*place <= 0 || *place >= word.size())
                return std::nullopt;
            marked.insert(*place, kBreakMark);
        }
        text += marked.toUtf8() + '\n';
    }
    return text;
}

const QList<qsizetype>* WordBreakTable::Find(const QString& spelling) const
{
    const auto found = m_words.constFind(spelling);
    return found == m_words.cend() ? nullptr : &found.value();
}

}  // namespace platform
