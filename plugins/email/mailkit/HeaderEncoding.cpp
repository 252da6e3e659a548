#include "plugins/email/mailkit/HeaderEncoding.h"

namespace mailkit {
namespace {

constexpr qsizetype kEncodedChunkBytes = 45;  // 60 base64 characters: each word stays within 75 characters

bool IsPlainAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F)
            return false;
    return true;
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
    if (IsPlainAscii(text) && text.size() < 900)
        return text.toLatin1();
    return EncodedWords(text);
}

QByteArray EncodeDisplayName(const QString& name)
{
    if (!IsPlainAscii(name))
        return EncodedWords(name);
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && QStringLiteral(" !#$%&'*+-/=?^_`{|}~").indexOf(c) < 0)
            return QuotedString(name);
    return name.toLatin1();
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
    if (IsPlainAscii(fileName))
        return QByteArray(attribute) + '=' + QuotedString(fileName);
    return QByteArray(attribute) + "*=utf-8''" + fileName.toUtf8().toPercentEncoding();
}

}  // namespace mailkit
