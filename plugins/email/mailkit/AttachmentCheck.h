#pragma once
// Checks the attachment files before a connection is made: every file must exist, be readable, and be
// longer than 0 and shorter than 4 GiB.
#include "plugins/email/mailkit/MailError.h"

#include <QStringList>

namespace mailkit {

inline constexpr qint64 kMaxAttachmentBytes = 4LL * 1024 * 1024 * 1024;

MailOutcome CheckAttachments(const QStringList& paths);

}  // namespace mailkit
