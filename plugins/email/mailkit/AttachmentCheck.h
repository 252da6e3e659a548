#pragma once
// Checks the attachment files before a connection is made: every file must exist, be readable, and be
// longer than 0 and shorter than 4 GiB. The sizes found are the sizes the message then sends, to the byte.
#include "plugins/email/mailkit/MailError.h"

#include <QStringList>

#include <vector>

namespace mailkit {

inline constexpr qint64 kMaxAttachmentBytes = 4LL * 1024 * 1024 * 1024;

// On success `sizes` holds each file's size in list order.
MailOutcome CheckAttachments(const QStringList& paths, std::vector<qint64>* sizes);

}  // namespace mailkit
