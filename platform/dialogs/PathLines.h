#pragma once
// Where the text of a message box breaks into lines, so that a file path it names reads whole: a path (`PathsIn`)
// no wider than the box can be stands whole on one line; a wider one breaks where the lines of the
// box break any word, at its slashes among others, and a name in it (or any word) wider than the box can be breaks
// inside itself where a line ends. The text shown is the message itself wherever a width of the box allows that,
// so that selecting it gives the message as it was written; else the message with line breaks, each of which
// `InMessage` leads back to the message.
#include <QFont>
#include <QList>
#include <QString>

namespace platform {

// A stretch of a text: from its first character to the one past its last.
struct TextSpan
{
    qsizetype start = 0;
    qsizetype end = 0;
};

// The file paths the text names: a path begins at a word (a run of non-blank characters) that holds a slash; where
// that word does not end the file's name (with an extension, or with a mark that ends a clause, such as "." or
// ","), the path goes on over blanks to a later word that continues a folder's name ("My Documents/Files") or
// ends the file's name with its extension ("Demo Patient.USR"), where no word between them ends a clause, no
// line feed stands between and no other path (a word beginning with a slash) comes first.
QList<TextSpan> PathsIn(const QString& text);

struct PathLines
{
    int width = 0;  // the width of the box's text
    // The message; where no width keeps every path whole, with a line break for the blank before such a path; and
    // with a line break inserted wherever a word wider than the box can be reaches the end of a line.
    QString text;
    QList<qsizetype> inserted;  // where `text` holds a line break that the message does not, in ascending order
};

// The text laid out as a word-wrapped label lays it out in `font`: at the least width from `least` (and no
// narrower than the widest path that fits) up to `most` at which every path no wider than `most` stands whole
// on one line; where there is none, at the first of these widths, each path that would break beginning a line.
// A word wider than `most` breaks where it reaches the end of a line `most` wide.
PathLines LayOutPaths(const QString& text, const QFont& font, int least, int most);

// The stretch of the message that a stretch of the laid-out text shows.
TextSpan InMessage(const PathLines& lines, TextSpan shown);

}  // namespace platform
