/*
 * Reads and writes INI profile entries by loading the whole file as lines and locating the section
 * and key with FindKeyLine. A write edits that list and saves it whole through QSaveFile. Lines
 * are split on LF with a trailing CR dropped, and written back joined with CRLF. A missing or
 * unreadable file reads as no lines, so reads give the fallback and a write creates the file.
 */
#include "platform/profile/ProfileFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace platform {
namespace {

QStringList ProfileLines(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // A file ending in a newline yields an empty last piece from split; dropping it keeps each
    // write from adding a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<QString> SectionHeader(const QString& line)
{
    const QString trimmed = line.trimmed();
    // A header needs both brackets after trimming, and the name inside is trimmed too, so "[ Main
    // ]" names Main.
    if (trimmed.size() < 2 || !trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')))
        return std::nullopt;
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The line index of the key inside the section, or -1; `sectionEnd` gets the index after the section's last
// line (-1 when the section is missing).
int FindKeyLine(const QStringList& lines, const QString& section, const QString& key, int* sectionEnd)
{
    bool inSection = false;
    int found = -1;
    *sectionEnd = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (const auto header = SectionHeader(lines[i])) {
            // The next header after the wanted section ends the search, so a later section with
            // the same name is never looked at.
            if (inSection)
                return found;
            inSection = SameName(*header, section);
            if (inSection)
                *sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        // sectionEnd follows the last non-blank line, so a new key goes right after the section's
        // content, before blank lines that separate it from the next section.
        if (!lines[i].trimmed().isEmpty())
            *sectionEnd = i + 1;
        const qsizetype equals = lines[i].indexOf(QLatin1Char('='));
        // equals > 0 skips lines with no '=' or with '=' first. Only the first matching key
        // counts; a duplicate later in the section is ignored.
        if (found < 0 && equals > 0 && SameName(lines[i].left(equals).trimmed(), key))
            found = i;
    }
    return found;
}

std::optional<QString> FindValue(const QString& file, const QString& section, const QString& key)
{
    const QStringList lines = ProfileLines(file);
    int sectionEnd = -1;
    const int line = FindKeyLine(lines, section, key, &sectionEnd);
    if (line < 0)
        return std::nullopt;
    return lines[line].mid(lines[line].indexOf(QLatin1Char('=')) + 1).trimmed();
}

}  // namespace

int ReadProfileInt(const QString& file, const QString& section, const QString& key, int fallback)
{
    const auto value = FindValue(file, section, key);
    if (!value || value->isEmpty())
        return fallback;
    qsizetype i = 0;
    bool negative = false;
    if (i < value->size() && ((*value)[i] == QLatin1Char('-') || (*value)[i] == QLatin1Char('+')))
        negative = (*value)[i++] == QLatin1Char('-');
    long long number = 0;
    for (; i < value->size() && (*value)[i] >= QLatin1Char('0') && (*value)[i] <= QLatin1Char('9'); ++i) {
        number = number * 10 + ((*value)[i].unicode() - '0');
        // Clamping at 0xFFFFFFFF stops long digit strings from overflowing. For example,
        // "4294967297" clamps and then returns -1, while "-5" negates 5, goes through uint32 and
        // comes back as -5.
        if (number > 0xFFFFFFFFLL)
            number = 0xFFFFFFFFLL;
    }
    // The classic function parses into 32 bits: larger values wrap the way it does.
    return static_cast<int>(static_cast<uint32_t>(negative ? -number : number));
}

QString ReadProfileString(const QString& file, const QString& section, const QString& key, const QString& fallback)
{
    return FindValue(file, section, key).value_or(fallback);
}

bool WriteProfileString(const QString& file, const QString& section, const QString& key, const QString& value)
{
    // Rejecting line breaks keeps each entry on one line; otherwise the text would split into
    // extra lines on the next read.
    for (const QString* text : {&section, &key, &value})
        if (text->contains(QLatin1Char('\n')) || text->contains(QLatin1Char('\r')))
            return false;
    QStringList lines = ProfileLines(file);
    int sectionEnd = -1;
    const int line = FindKeyLine(lines, section, key, &sectionEnd);
    const QString entry = key + QLatin1Char('=') + value;
    if (line >= 0) {
        lines[line] = entry;
    } else if (sectionEnd >= 0) {
        lines.insert(sectionEnd, entry);
    } else {
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    }

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return out.commit();
}

}  // namespace platform
