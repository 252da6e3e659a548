#include "platform/dialogs/PathLines.h"

#include <QFontMetricsF>
#include <QList>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace platform {
namespace {

struct PathSpan
{
    qsizetype start = 0;
    qsizetype end = 0;
};

// The paths of the text: its words (runs of non-blank characters) that hold a slash.
QList<PathSpan> PathsOf(const QString& text)
{
    QList<PathSpan> paths;
    for (qsizetype start = 0; start < text.size();) {
        if (text[start].isSpace()) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        if (QStringView(text).sliced(start, end - start).contains(u'/'))
            paths.append({start, end});
        start = end;
    }
    return paths;
}

// Where the lines of the text begin at the width, its line feeds breaking lines as a label's paragraphs do.
QList<qsizetype> LineStarts(QString text, const QFont& font, int width)
{
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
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
const PathSpan* BrokenPath(const QString& text, const QList<PathSpan>& paths, const QFont& font, int width)
{
    const QList<qsizetype> starts = LineStarts(text, font, width);
    for (const PathSpan& path : paths)
        if (std::any_of(starts.begin(), starts.end(), [&](qsizetype s) { return s > path.start && s < path.end; }))
            return &path;
    return nullptr;
}

}  // namespace

PathLines LayOutPaths(const QString& text, const QFont& font, int least, int most)
{
    const QFontMetricsF metrics(font);
    QList<PathSpan> fitting;
    int widest = least;
    for (const PathSpan& path : PathsOf(text)) {
        const int width = qCeil(metrics.horizontalAdvance(text.sliced(path.start, path.end - path.start)));
        if (width <= most) {
            fitting.append(path);
            widest = std::max(widest, width);
        }
    }
    for (int width = widest; width <= most; ++width)
        if (!BrokenPath(text, fitting, font, width))
            return {width, text};
    // No width keeps them all whole: each path that breaks begins a line instead, where it fits.
    PathLines lines{widest, text};
    while (const PathSpan* broken = BrokenPath(lines.text, fitting, font, widest)) {
        if (broken->start == 0 || lines.text[broken->start - 1] == u'\n')
            break;  // it begins a line already
        lines.text[broken->start - 1] = u'\n';
    }
    return lines;
}

}  // namespace platform
