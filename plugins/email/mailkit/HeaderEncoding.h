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

// The parameters naming an attachment, e.g. `name="a.txt"` for Content-Type and `filename="a.txt"` for
// Content-Disposition; non-ASCII names use RFC 2231 (filename*=utf-8''...) plus an encoded-word fallback.
QByteArray ContentTypeNameParameter(const QString& fileName);
QByteArray DispositionFileNameParameter(const QString& fileName);

}  // namespace mailkit
