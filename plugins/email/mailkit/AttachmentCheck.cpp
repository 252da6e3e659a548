/*
 * Checks files in list order, stopping at the first failure; sizes reach the caller only on
 * success, so a failed check leaves *sizes untouched.
 */
#include "plugins/email/mailkit/AttachmentCheck.h"

#include <QFileInfo>

namespace mailkit {

MailOutcome CheckAttachments(const QStringList& paths, std::vector<qint64>* sizes)
{
    std::vector<qint64> found;
    for (const QString& path : paths) {
        const QFileInfo file(path);
        // A directory or missing path fails here, before any size test.
        if (!file.isFile() || !file.isReadable())
            return {kAttachmentUnreadable};
        if (file.size() >= kMaxAttachmentBytes)
            return {kAttachmentTooBig};
        if (file.size() == 0)
            return {kAttachmentEmpty};
        found.push_back(file.size());
    }
    *sizes = std::move(found);
    return {};
}

}  // namespace mailkit
