#include "plugins/email/mailkit/AttachmentCheck.h"

#include <QFileInfo>

namespace mailkit {

MailOutcome CheckAttachments(const QStringList& paths)
{
    for (const QString& path : paths) {
        const QFileInfo file(path);
        if (!file.isFile() || !file.isReadable())
            return {kAttachmentUnreadable};
        if (file.size() >= kMaxAttachmentBytes)
            return {kAttachmentTooBig};
        if (file.size() == 0)
            return {kAttachmentEmpty};
    }
    return {};
}

}  // namespace mailkit
