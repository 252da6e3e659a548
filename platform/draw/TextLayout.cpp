/*
 * Turns DrawText's format flags into placed lines. It strips mnemonic prefixes, expands tabs, then
 * joins or splits lines and breaks paragraphs by width. Each line is then cut with an ellipsis
 * where needed and aligned, all measured with the caller's width function.
 */
#include "platform/draw/TextLayout.h"

#include "platform/draw/GdiConstants.h"

#include <QStringList>

#include <algorithm>

namespace platform {

namespace {

// "&x" marks a mnemonic and is drawn as "x"; "&&" is a literal ampersand.
QString withoutPrefixes(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A trailing lone '&' is dropped. Example: "&&a&b" becomes "&ab".
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        result.append(text[i]);
    }
    return result;
}

// Breaks one paragraph between words; a word longer than the width keeps a line of its own.
QStringList breakWords(const QString& paragraph, int width, const TextWidth& widthOf)
{
    QStringList lines;
    QString line;
    // Splitting keeps empty parts, so runs of spaces stay inside a line. A line is closed only
    // when it is non-empty, which is how a lone overlong word keeps a line of its own.
    for (const QString& word : paragraph.split(u' ')) {
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && widthOf(candidate) > width) {
            lines.append(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    lines.append(line);
    return lines;
}

QString withEllipsis(const QString& line, int width, const TextWidth& widthOf)
{
    if (widthOf(line) <= width)
        return line;
    QString cut = line;
    // Drops one character at a time until the cut plus dots fits; if nothing fits, the line
    // becomes just "...".
    while (!cut.isEmpty() && widthOf(cut + QStringLiteral("...")) > width)
        cut.chop(1);
    return cut + QStringLiteral("...");
}

} // namespace

TextLayout layOutText(const QString& text, const RECT& rect, unsigned format, int lineHeight, const TextWidth& widthOf)
{
    QString source = (format & DT_NOPREFIX) ? text : withoutPrefixes(text);
    if (format & DT_EXPANDTABS)
        source.replace(u'\t', QStringLiteral("        "));

    QStringList lines;
    if (format & DT_SINGLELINE) {
        source.replace(u'\r', u' ').replace(u'\n', u' ');
        lines.append(source);
    } else {
        source.remove(u'\r');
        for (const QString& paragraph : source.split(u'\n')) {
            if (format & DT_WORDBREAK)
                lines.append(breakWords(paragraph, rect.Width(), widthOf));
            else
                lines.append(paragraph);
        }
    }

    TextLayout layout;
    const int textHeight = int(lines.size()) * lineHeight;
    int top = rect.top;
    // Vertical placement applies only to a single line; multi-line text always starts at the
    // rectangle's top.
    if (format & DT_SINGLELINE) {
        if (format & DT_BOTTOM)
            top = rect.bottom - lineHeight;
        else if (format & DT_VCENTER)
            top = rect.top + (rect.Height() - lineHeight) / 2;
    }
    for (QString& line : lines) {
        if (format & DT_END_ELLIPSIS)
            line = withEllipsis(line, rect.Width(), widthOf);
        const int width = widthOf(line);
        layout.width = std::max(layout.width, width);
        int x = rect.left;
        // Example: left 0, right 100 and width 60 give x 20 centred and 40 right-aligned. A line
        // wider than the rectangle starts left of it.
        if (format & DT_CENTER)
            x = rect.left + (rect.Width() - width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - width;
        layout.lines.push_back({x, top, line});
        top += lineHeight;
    }
    const bool placedLow = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
    // Example: top 0, bottom 30, line height 10 with DT_VCENTER places the line at 10 and returns
    // 10 + 10 = 20. front() exists because a single-line layout always holds one line.
    layout.height = placedLow ? layout.lines.front().top - rect.top + textHeight : textHeight;
    return layout;
}

} // namespace platform
