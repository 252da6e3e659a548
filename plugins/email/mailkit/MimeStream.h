#pragma once
// The message text as the SMTP upload reads it: headers and parts with CRLF line ends, bodies and
// attachments in base64 lines of 76 characters. Attachment files are read 57 bytes per line while the upload
// runs, so no file is ever held in memory whole.
#include "plugins/email/mailkit/MailError.h"
#include "plugins/email/mailkit/MailMessage.h"

#include <QByteArray>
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
    // file name a control character) and with kInvalidAddress when the sender or a recipient cannot be written.
    static MailOutcome Compose(const MailMessage& message, MimeStream* stream);

    // Copies the next bytes into `buffer`; 0 at the end. A file that cannot be read any more ends the
    // stream early and sets failed().
    size_t read(char* buffer, size_t size);
    bool failed() const { return m_failed; }

    // The whole text (tests; reads every attachment).
    QByteArray readAll();

private:
    struct Piece
    {
        QByteArray text;      // literal bytes, or
        QString filePath;     // a file to send as base64
    };

    bool refill();

    std::vector<Piece> m_pieces;
    size_t m_next = 0;
    std::unique_ptr<QFile> m_file;
    QByteArray m_pending;
    qsizetype m_pendingOffset = 0;
    bool m_failed = false;
};

}  // namespace mailkit
