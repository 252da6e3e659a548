#include "plugins/email/mailkit/HeaderEncoding.h"

#include <QList>

#include <utility>

namespace mailkit {
namespace {

constexpr qsizetype kEncodedChunkBytes = 45;  // 60 base64 characters: each word stays within 75 characters
// Longer texts are written as encoded words folded onto lines of their own, so that no header line runs past
// 998 bytes: "Subject: " and a text, or "From: ", a name and an address of up to 254 bytes.
constexpr qsizetype kLongestSubject = 900;
constexpr qsizetype kLongestWrittenName = 500;
constexpr qsizetype kFoldedLineLength = 76;

bool IsPlainAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F)
            return false;
    return true;
}

// Text a reader would take for encoded words (or the start of one) must be encoded itself to read as typed.
bool CanTravelAsTyped(const QString& text)
{
    return IsPlainAscii(text) && !text.contains(QStringLiteral("=?"));
}

// Encoded words over whole UTF-8 characters, folded with CRLF SP between them.
QByteArray EncodedWords(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = std::min(start + kEncodedChunkBytes, utf8.size());
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;  // never split a character
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?utf-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    return out;
}

// The text folded before its spaces so that lines stay near kFoldedLineLength; a reader unfolds it by removing
// each CRLF. Empty when one word is too long to fold.
QByteArray FoldedAtSpaces(const QByteArray& text)
{
    QByteArray out;
    qsizetype lineLength = 0;
    bool first = true;
    for (const QByteArray& word : text.split(' ')) {
        if (word.size() > kLongestWrittenName)
            return {};
        if (!std::exchange(first, false)) {
            const bool fold = lineLength + 1 + word.size() > kFoldedLineLength;
            out += fold ? "\r\n " : " ";
            lineLength = fold ? 1 : lineLength + 1;
        }
        out += word;
        lineLength += word.size();
    }
    return out;
}

QByteArray QuotedString(const QString& text)
{
    QByteArray quoted = text.toLatin1();
    quoted.replace("\\", "\\\\");
    quoted.replace("\"", "\\\"");
    return '"' + quoted + '"';
}

}  // namespace

bool HasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

QByteArray EncodeHeaderText(const QString& text)
{
    if (CanTravelAsTyped(text) && text.size() < kLongestSubject)
        return text.toLatin1();
    return EncodedWords(text);
}

QByteArray EncodeDisplayName(const QString& name)
{
    if (!CanTravelAsTyped(name))
        return EncodedWords(name);
    QByteArray written = name.toLatin1();
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && QStringLiteral(" !#$%&'*+-/=?^_`{|}~").indexOf(c) < 0) {
            written = QuotedString(name);
            break;
        }
    if (written.size() <= kLongestWrittenName)
        return written;
    const QByteArray folded = FoldedAtSpaces(written);
    return folded.isEmpty() ? EncodedWords(name) : folded;
}

QByteArray EncodeMailbox(const QString& name, const QString& address)
{
    if (name.isEmpty())
        return address.toLatin1();
    return EncodeDisplayName(name) + " <" + address.toLatin1() + '>';
}

bool HasControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

QByteArray FileNameParameter(const char* attribute, const QString& fileName)
{
    if (CanTravelAsTyped(fileName))
        return QByteArray(attribute) + '=' + QuotedString(fileName);
    return QByteArray(attribute) + "*=utf-8''" + fileName.toUtf8().toPercentEncoding();
}

}  // namespace mailkit
