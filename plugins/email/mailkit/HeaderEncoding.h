#pragma once
// Header texts as they travel: printable ASCII as it stands, anything else as RFC 2047 encoded words
// (UTF-8, base64) folded onto continuation lines. Text holding "=?" is encoded too, so that no reader takes
// it for an encoded word, and so is a text too long for one header line. Callers refuse line breaks first.
#include <QByteArray>
#include <QString>

namespace mailkit {

bool HasLineBreak(const QString& text);

// An unstructured header value (the subject).
QByteArray EncodeHeaderText(const QString& text);

// A display name for From/To: encoded words when not plain ASCII or long, a quoted string when it holds specials.
QByteArray EncodeDisplayName(const QString& name);

// "name <address>", or the address alone when the name is empty.
QByteArray EncodeMailbox(const QString& name, const QString& address);

// True when the text holds a control character (line breaks, tab, NUL, DEL, C1 controls).
bool HasControlCharacter(const QString& text);

// A parameter naming an attachment: `name="a.txt"` for Content-Type, `filename="a.txt"` for
// Content-Disposition; a non-ASCII name, or one holding "=?", as an RFC 2231 parameter
// (`filename*=utf-8''Zo%C3%AB.dat`).
// Callers refuse names with control characters first.
QByteArray FileNameParameter(const char* attribute, const QString& fileName);

}  // namespace mailkit
