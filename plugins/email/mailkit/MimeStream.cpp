/*
 * Builds the outgoing message as a list of pieces and serves it to a reader in chunks. Compose
 * checks header texts and attachments, then lays out literal text pieces and file pieces. read()
 * drains m_pending and calls refill(), which takes the next piece; a file piece is opened by
 * openFile and base64-encoded chunk by chunk by readFile. A failure set by openFile or readFile
 * stops refill, so read() returns 0 while failed() is true and atEnd() stays false. Compose must
 * run before the first read.
 */
#include "plugins/email/mailkit/MimeStream.h"

#include "platform/clock/Clock.h"
#include "plugins/email/mailkit/AttachmentCheck.h"
#include "plugins/email/mailkit/HeaderEncoding.h"

#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cstring>

namespace mailkit {
namespace {

// 57 bytes encode to exactly 76 base64 characters with no padding. Chunks that are multiples of 57
// bytes can therefore be encoded separately and still join into the same lines.
constexpr qint64 kBase64LineBytes = 57;  // 76 characters a line
// Each file read asks for 57 × 1024 = 58368 bytes, which makes 1024 lines.
constexpr qint64 kFileChunkLines = 1024;

QByteArray Base64Lines(const QByteArray& bytes)
{
    QByteArray out;
    // Only the last line can be short: 60 bytes give one 76-character line and one 4-character
    // line. Empty input gives empty output.
    for (qsizetype at = 0; at < bytes.size(); at += kBase64LineBytes)
        out += bytes.mid(at, kBase64LineBytes).toBase64() + "\r\n";
    return out;
}

QByteArray Domain(const QString& address)
{
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    // Takes the text after the last '@'. With no '@' or nothing after it, this falls back to
    // localhost for the Message-ID.
    const QString domain = at >= 0 ? address.mid(at + 1) : QString();
    return domain.isEmpty() ? QByteArray("localhost") : domain.toLatin1();
}

QByteArray Uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
}

// MIME's canonical text: every line ends in CRLF, whatever the typed text used.
QByteArray CanonicalText(QString text)
{
    // Order matters: CRLF collapses to LF first, then a lone CR becomes LF, then every LF becomes
    // CRLF. So a\r\nb\rc\n becomes a\r\nb\r\nc\r\n, with no doubled breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toUtf8();
}

QByteArray TextPartHeaders(const QByteArray& charset)
{
    return "Content-Type: text/plain; charset=\"" + charset + "\"\r\nContent-Transfer-Encoding: base64\r\n";
}

MailOutcome CheckHeaderTexts(const MailMessage& message)
{
    // The first failure wins. Checks run in this order: subject and sender name, sender address,
    // an empty recipient list, each recipient, attachment file names, then raw part header fields.
    // Raw part bodies are not checked.
    if (HasLineBreak(message.subject()) || HasLineBreak(message.sender().name))
        return {kInvalidHeader};
    if (!IsSafeEnvelopeAddress(message.sender().address))
        return {kInvalidAddress};
    if (message.recipients().empty())
        return {kNoRecipient};
    for (const MailAddress& to : message.recipients()) {
        if (HasLineBreak(to.name))
            return {kInvalidHeader};
        if (!IsSafeEnvelopeAddress(to.address))
            return {kInvalidAddress};
    }
    for (const QString& path : message.attachments())
        if (HasControlCharacter(QFileInfo(path).fileName()))
            return {kInvalidHeader};
    for (const RawPart& part : message.rawParts())
        if (part.contentType.contains('\r') || part.contentType.contains('\n')
            || part.transferEncoding.contains('\r') || part.transferEncoding.contains('\n'))
            return {kInvalidHeader};
    return {};
}

QByteArray MessageHeaders(const MailMessage& message)
{
    QByteArray headers;
    headers += "From: " + EncodeMailbox(message.sender().name, message.sender().address) + "\r\n";
    QByteArray to;
    for (const MailAddress& address : message.recipients())
        to += (to.isEmpty() ? "" : ",\r\n ") + EncodeMailbox(address.name, address.address);
    headers += "To: " + to + "\r\n";
    if (!message.subject().isEmpty())
        headers += "Subject: " + EncodeHeaderText(message.subject()) + "\r\n";
    headers += "Date: " + platform::CurrentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    headers += "Message-ID: <" + Uuid() + '@' + Domain(message.sender().address) + ">\r\n";
    // Priority 0 writes no X-Priority; setNormalPriority makes it 3.
    if (message.priority() != 0)
        headers += "X-Priority: " + QByteArray::number(message.priority()) + "\r\n";
    headers += "MIME-Version: 1.0\r\n";
    return headers;
}

}  // namespace

MailOutcome MimeStream::Compose(const MailMessage& message, MimeStream* stream)
{
    // Header checks run before any attachment file is looked at. sizes[i] below is used as the
    // checked size of attachment i.
    if (const MailOutcome check = CheckHeaderTexts(message); !check.ok())
        return check;
    std::vector<qint64> sizes;
    if (const MailOutcome files = CheckAttachments(message.attachments(), &sizes); !files.ok())
        return files;
    std::vector<Piece>& pieces = stream->m_pieces;
    pieces.clear();
    const QByteArray body = Base64Lines(CanonicalText(message.body()));
    if (!message.mime()) {
        // Without MIME the message is one text piece whose body is base64 even when empty.
        // Attachments and raw parts are not written in this branch.
        pieces.push_back({MessageHeaders(message) + TextPartHeaders(message.charset()) + "\r\n" + body, {}});
        return {};
    }

    const QByteArray boundary = "=_Quillon_" + Uuid();
    const QByteArray delimiter = "--" + boundary + "\r\n";
    QByteArray text = MessageHeaders(message) + "Content-Type: multipart/mixed; boundary=\"" + boundary
        + "\"\r\n\r\nThis is a multi-part message in MIME format.\r\n\r\n";
    // An empty body produces no text part at all.
    if (!message.body().isEmpty())
        text += delimiter + TextPartHeaders(message.charset()) + "\r\n" + body;
    for (qsizetype i = 0; i < message.attachments().size(); ++i) {
        const QString& path = message.attachments()[i];
        const QString name = QFileInfo(path).fileName();
        text += delimiter + "Content-Type: application/octet-stream; " + FileNameParameter("name", name)
            + "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; "
            + FileNameParameter("filename", name) + "\r\n\r\n";
        // The pending text is flushed into its own piece before each file piece, so the part
        // headers precede the file's bytes. It is then cleared so the next delimiter starts a new
        // piece.
        pieces.push_back({text, {}});
        pieces.push_back({{}, path, sizes[static_cast<size_t>(i)]});
        text.clear();
    }
    // Raw bodies go out unchanged, each followed by CRLF.
    for (const RawPart& part : message.rawParts())
        text += delimiter + "Content-Type: " + part.contentType + "\r\nContent-Transfer-Encoding: "
            + part.transferEncoding + "\r\n\r\n" + part.body + "\r\n";
    text += "--" + boundary + "--\r\n";
    pieces.push_back({text, {}});
    return {};
}

bool MimeStream::refill()
{
    m_pending.clear();
    m_pendingOffset = 0;
    // This loops while nothing is pending. It skips empty text pieces and calls readFile again
    // after a call that produced no bytes, such as the final end check.
    while (m_pending.isEmpty() && !failed()) {
        if (m_file) {
            readFile();
            continue;
        }
        // End is marked only when every piece has been consumed without failure.
        if (m_next >= m_pieces.size()) {
            m_atEnd = true;
            return false;
        }
        const Piece& piece = m_pieces[m_next++];
        if (piece.filePath.isEmpty())
            m_pending = piece.text;
        else
            openFile(piece);
    }
    return !m_pending.isEmpty();
}

void MimeStream::openFile(const Piece& piece)
{
    m_file = std::make_unique<QFile>(piece.filePath);
    // The stamps are taken at open time; readFile compares them once the checked size has been
    // read.
    const QFileInfo stamp(piece.filePath);
    m_fileModified = stamp.lastModified();
    m_fileChanged = stamp.metadataChangeTime();
    // The byte count comes from the checked size, not from the file's current size.
    m_fileLeft = piece.fileSize;
    if (!m_file->open(QIODevice::ReadOnly))
        m_failure = {kAttachmentUnreadable};
    else if (m_file->size() != piece.fileSize)
        m_failure = {kAttachmentChanged};
    // After a failure the file is dropped, and refill's loop stops on failed().
    if (failed())
        m_file.reset();
}

// The next lines of the open file; once its checked size is read, the file must end there and carry the
// stamps it had when it was opened.
void MimeStream::readFile()
{
    if (m_fileLeft > 0) {
        const QByteArray chunk = m_file->read(std::min(m_fileLeft, kBase64LineBytes * kFileChunkLines));
        if (chunk.isEmpty()) {
            // An empty read before the checked size is reached means a read error (unreadable) or
            // a file that shrank (changed).
            m_failure = {m_file->error() != QFileDevice::NoError ? kAttachmentUnreadable : kAttachmentChanged};
            m_file.reset();
            return;
        }
        m_fileLeft -= chunk.size();
        m_pending = Base64Lines(chunk);
        // When bytes are still left, the chunk is returned. The end check runs in the same call
        // that reads the last chunk.
        if (m_fileLeft > 0)
            return;
    }
    const QFileInfo stamp(m_file->fileName());
    // A further one-byte read must return nothing without error, so the file has not grown. The
    // on-disk size must equal the read position, and both timestamps must be unchanged.
    const bool endsHere = m_file->read(1).isEmpty() && m_file->error() == QFileDevice::NoError;
    if (!endsHere || stamp.size() != m_file->pos() || stamp.lastModified() != m_fileModified
        || stamp.metadataChangeTime() != m_fileChanged) {
        m_failure = {kAttachmentChanged};
        // On a change the last chunk is discarded, so the message stops short of its final bytes.
        m_pending.clear();
    }
    m_file.reset();
}

size_t MimeStream::read(char* buffer, size_t size)
{
    size_t copied = 0;
    while (copied < size) {
        // Pending bytes are refilled only once used up. Fewer than size bytes come back only at
        // the end or after a failure.
        if (m_pendingOffset >= m_pending.size() && !refill())
            break;
        const size_t count = std::min(size - copied, static_cast<size_t>(m_pending.size() - m_pendingOffset));
        std::memcpy(buffer + copied, m_pending.constData() + m_pendingOffset, count);
        m_pendingOffset += static_cast<qsizetype>(count);
        copied += count;
    }
    return copied;
}

QByteArray MimeStream::readAll()
{
    QByteArray all;
    char buffer[4096];
    // Loops until read() returns 0, either at the end or on failure.
    while (const size_t got = read(buffer, sizeof buffer))
        all.append(buffer, static_cast<qsizetype>(got));
    return all;
}

}  // namespace mailkit
