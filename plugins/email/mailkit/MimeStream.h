#pragma once
// The message text as the SMTP upload reads it: headers and parts with CRLF line ends, bodies and
// attachments in base64 lines of 76 characters. Attachment files are read 57 bytes per line while the upload
// runs, so no file is ever held in memory whole. Each file is sent with exactly the size it was checked with:
// a file that shrinks, grows, changes or cannot be read to its end while it is sent fails the stream before
// the message is complete, so that the server never takes a message with another file's bytes.
#include "plugins/email/mailkit/MailError.h"
#include "plugins/email/mailkit/MailMessage.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

namespace mailkit {

class MimeStream
{
public:
    // Lays the message out; fails with kInvalidHeader when a header text holds a line break (or an attachment's
    // file name a control character), with kInvalidAddress when the sender or a recipient cannot be written,
    // and with the attachment numbers of CheckAttachments.
    static MailOutcome Compose(const MailMessage& message, MimeStream* stream);

    // Copies the next bytes into `buffer`; 0 at the end. A file that cannot be opened, read to its end or
    // that changed ends the stream early and sets failure().
    size_t read(char* buffer, size_t size);
    bool failed() const { return !m_failure.ok(); }
    // True once the whole text has been read.
    bool atEnd() const { return m_atEnd; }
    MailOutcome failure() const { return m_failure; }

    // The whole text (tests; reads every attachment).
    QByteArray readAll();

private:
    struct Piece
    {
        QByteArray text;       // literal bytes, or
        QString filePath;      // a file to send as base64,
        qint64 fileSize = 0;   // of exactly this size
    };

    bool refill();
    void openFile(const Piece& piece);
    void readFile();

    std::vector<Piece> m_pieces;
    size_t m_next = 0;
    std::unique_ptr<QFile> m_file;
    qint64 m_fileLeft = 0;
    QDateTime m_fileModified;
    QDateTime m_fileChanged;
    QByteArray m_pending;
    qsizetype m_pendingOffset = 0;
    MailOutcome m_failure;
    bool m_atEnd = false;
};

}  // namespace mailkit
