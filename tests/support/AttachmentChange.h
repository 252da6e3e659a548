#pragma once
// The changes an attachment may go through while it is uploaded, and the writer that makes one at the moment
// the SMTP test server holds its reading (its slow-read mode), so that the file changes mid-upload.
#include "tests/support/SmtpTestServer.h"

#include <QFile>
#include <QString>

#include <thread>

namespace testsupport {

struct AttachmentChange
{
    const char* what;
    void (*change)(QFile&);
};

inline constexpr AttachmentChange kAttachmentChanges[] = {
    {"shrinks", [](QFile& f) { f.resize(1024 * 1024); }},
    {"grows", [](QFile& f) { f.seek(f.size()), f.write("more"); }},
};

// Changes the file at `path` once `server` has paused its reading of the message, then lets it read on.
inline std::thread ChangeWhenTheUploadPauses(const SmtpTestServer& server, const QString& path,
                                              const AttachmentChange& change)
{
    return std::thread([&server, path, &change] {
        QFile file(path);
        if (server.waitForEvent(QStringLiteral("DATA_PAUSED")) && file.open(QIODevice::ReadWrite))
            change.change(file);
        file.close();
        server.release();
    });
}

}  // namespace testsupport
