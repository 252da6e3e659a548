#pragma once
// Header texts as they travel: printable ASCII as it stands, anything else as RFC 2047 encoded words
// (UTF-8, base64) folded onto continuation lines. Callers refuse line breaks before encoding.
#include <QByteArray>
#include <QString>

namespace mailkit {

bool HasLineBreak(const QString& text);

// An unstructured header value (the subject).
QByteArray EncodeHeaderText(const QString& text);

// A display name for From/To: encoded words when not ASCII, a quoted string when it holds specials.
QByteArray EncodeDisplayName(const QString& name);

// "name <address>", or the address alone when the name is empty.
QByteArray EncodeMailbox(const QString& name, const QString& address);

// True when the text holds a control character (line breaks, tab, NUL, DEL, C1 controls).
bool HasControlCharacter(const QString& text);

// A parameter naming an attachment: `name="a.txt"` for Content-Type, `filename="a.txt"` for
// Content-Disposition; a non-ASCII name as an RFC 2231 parameter (`filename*=utf-8''Zo%C3%AB.dat`).
// Callers refuse names with control characters first.
QByteArray FileNameParameter(const char* attribute, const QString& fileName);

}  // namespace mailkit
