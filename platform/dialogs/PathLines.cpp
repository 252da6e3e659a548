#include "platform/dialogs/PathLines.h"

#include <QFontMetricsF>
#include <QList>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace platform {
namespace {

// The words of the text: its runs of non-blank characters.
QList<TextSpan> WordsOf(const QString& text)
{
    QList<TextSpan> words;
    for (qsizetype start = 0; start < text.size();) {
        if (text[start].isSpace()) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        words.append({start, end});
        start = end;
    }
    return words;
}

// The part of a word after its last slash (the whole word where it has none).
QStringView LastPart(QStringView word)
{
    return word.sliced(word.lastIndexOf(u'/') + 1);
}

// A file name's extension: a dot inside the word, followed by a letter or digit ("Patient.USR").
bool HoldsExtension(QStringView word)
{
    for (qsizetype i = 1; i + 1 < word.size(); ++i)
        if (word[i] == u'.' && word[i + 1].isLetterOrNumber())
            return true;
    return false;
}

// A word that ends a sentence or a clause ("read.", "device,").
bool EndsAClause(QStringView word)
{
    return QStringView(u".,;:?!").contains(word.back());
}

// The path that begins at the word `first` (one holding a slash), as the index of its last word. A name in the
// path may hold blanks: the path goes on over blanks (not over a line feed) to a later word that continues a
// folder's name ("My Documents/Files") or that ends the file's name with its extension ("Demo Patient.USR"),
// where no word between them ends a clause and no other path begins first.
qsizetype LastWordOfPath(const QString& text, const QList<TextSpan>& words, qsizetype first)
{
    const auto word = [&](qsizetype i) { return QStringView(text).sliced(words[i].start, words[i].end - words[i].start); };
    const auto nameEnded = [&](qsizetype i) { return HoldsExtension(LastPart(word(i))) || EndsAClause(word(i)); };
    qsizetype last = first;
    if (nameEnded(last))
        return last;
    for (qsizetype next = last + 1; next < words.size(); ++next) {
        if (QStringView(text).sliced(words[next - 1].end, words[next].start - words[next - 1].end).contains(u'\n'))
            break;
        const QStringView candidate = word(next);
        if (candidate.startsWith(u'/'))
            break;  // another path
        if (candidate.contains(u'/')) {
            last = next;  // a folder's name with blanks goes on
            if (nameEnded(last))
                break;
        } else if (HoldsExtension(candidate)) {
            return next;  // the file's name with blanks ends here
        } else if (EndsAClause(candidate)) {
            break;
        }
    }
    return last;
}

// Where the lines of the text begin at the width, its line feeds breaking lines as a label's paragraphs do; a word
// wider than the width reaches past the line's end, as in a label, unless `wrap` breaks it anywhere.
QList<qsizetype> LineStarts(QString text, const QFont& font, int width,
                            QTextOption::WrapMode wrap = QTextOption::WordWrap)
{
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    QList<qsizetype> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts.append(line.textStart());
    }
    layout.endLayout();
    return starts;
}

// The first of the paths that breaks across lines at the width; null where each stands whole.
const TextSpan* BrokenPath(const QString& text, const QList<TextSpan>& paths, const QFont& font, int width)
{
    const QList<qsizetype> starts = LineStarts(text, font, width);
    for (const TextSpan& path : paths)
        if (std::any_of(starts.begin(), starts.end(), [&](qsizetype s) { return s > path.start && s < path.end; }))
            return &path;
    return nullptr;
}

// A word wider than the widest the box's text can be gets a line break inserted where it reaches the end of a line
// that wide, as a label would break it if it broke words anywhere. A label widens for its widest word: it then
// widens no further than that, and its lines keep all of the word.
void BreakWordsWiderThan(int most, PathLines& lines, const QFont& font)
{
    for (;;) {
        const QList<qsizetype> atWords = LineStarts(lines.text, font, most);
        const QList<qsizetype> anywhere = LineStarts(lines.text, font, most, QTextOption::WrapAtWordBoundaryOrAnywhere);
        const auto differ = std::mismatch(anywhere.begin(), anywhere.end(), atWords.begin(), atWords.end()).first;
        if (differ == anywhere.end())
            return;
        lines.text.insert(*differ, u'\n');
        lines.inserted.append(*differ);
    }
}

}  // namespace

QList<TextSpan> PathsIn(const QString& text)
{
    const QList<TextSpan> words = WordsOf(text);
    QList<TextSpan> paths;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!QStringView(text).sliced(words[i].start, words[i].end - words[i].start).contains(u'/'))
            continue;
        const qsizetype last = LastWordOfPath(text, words, i);
        paths.append({words[i].start, words[last].end});
        i = last;
    }
    return paths;
}

PathLines LayOutPaths(const QString& text, const QFont& font, int least, int most)
{
    const QFontMetricsF metrics(font);
    QList<TextSpan> fitting;
    int widest = least;
    for (const TextSpan& path : PathsIn(text)) {
        const int width = qCeil(metrics.horizontalAdvance(text.sliced(path.start, path.end - path.start)));
        if (width <= most) {
            fitting.append(path);
            widest = std::max(widest, width);
        }
    }
    PathLines lines{widest, text, {}};
    for (int width = widest; width <= most; ++width) {
        if (!BrokenPath(text, fitting, font, width)) {
            lines.width = width;
            BreakWordsWiderThan(most, lines, font);
            return lines;
        }
    }
    // No width keeps them all whole: each path that breaks begins a line instead, where it fits.
    while (const TextSpan* broken = BrokenPath(lines.text, fitting, font, widest)) {
        if (broken->start == 0 || lines.text[broken->start - 1] == u'\n')
            break;  // it begins a line already
        lines.text[broken->start - 1] = u'\n';
    }
    BreakWordsWiderThan(most, lines, font);
    return lines;
}

TextSpan InMessage(const PathLines& lines, TextSpan shown)
{
    const auto before = [&](qsizetype place) {
        return std::lower_bound(lines.inserted.begin(), lines.inserted.end(), place) - lines.inserted.begin();
    };
    return {shown.start - before(shown.start), shown.end - before(shown.end)};
}

}  // namespace platform
